#!/usr/bin/env python3
"""The live salinity of the online CTD tests, worked out by hand from PSS-78 (UNESCO 1983).

The simulated QBX CTD reads temperature count 0x123, pressure count 0x456 and conductivity
count 0x789, stored as 4095 - count from firmware 20 on. The test calibration gives
T = -5 + 0.01 * count (deg C), P = 0.001 * count (bar), C = 0.02 * count (mS/cm), with no
temperature correction of the cell. Salinity takes the pressure in dbar (bar * 10), or the
fixed depth the user chose. Run: python3 live_salinity.py
"""
import math

A = [0.0080, -0.1692, 25.3851, 14.0941, -7.0261, 2.7081]
B = [0.0005, -0.0056, -0.0066, -0.0375, 0.0636, -0.0144]
K = 0.0162
C = [0.6766097, 2.00564e-2, 1.104259e-4, -6.9698e-7, 1.0031e-9]
D = [3.426e-2, 4.464e-4, 4.215e-1, -3.107e-3]
E = [2.070e-5, -6.370e-10, 3.989e-15]


def salinity(p, t, r, t0=15.0):
    p = abs(p)
    rp = 1 + p * (E[0] + E[1] * p + E[2] * p * p) / (1 + D[0] * t + D[1] * t * t + (D[2] + D[3] * t) * r)
    rt = sum(C[i] * t**i for i in range(5))
    h = math.sqrt(r / (rp * rt))
    return sum(A[i] * h**i for i in range(6)) + (t - t0) / (1 + K * (t - t0)) * sum(B[i] * h**i for i in range(6))


t = -5 + 0.01 * 0x123
cond = 0.02 * (4095 - 0x789)
ratio = cond / 42.914
print("temperature", t, "conductivity", cond)
print("salinity at the reading's pressure", salinity(0.001 * 0x456 * 10, t, ratio))
print("salinity at a fixed depth of 1000 m", salinity(1000, t, ratio))
