# Writes the two hand-worked golden reports (UTF-8 source, Windows-1252 files, CR LF).
import sys
T = "\t"
D46 = "\t" + "-" * 46
D28 = "\t" + "-" * 28
D90 = "\t" + "-" * 90

def counters():
    return ["\tDV-OORS detected :  0", "\tDV-OORS corrected:  0", "\tUV-OORS detected :  0", "\tUV-OORS corrected:  0"]

def pad20(t):
    return t + " " * (20 - len(t))

def report(upload):
    L = []
    L += ["\tFilename: @DIR@/M123.DAT", "\tVelmora 9.32",
          "\tDescription: " + ("" if upload else "Second look"), D46,
          "\tRecorder type                  : QBX Vessa",
          "\tRecorder number                : M123",
          # firmware 10 of model 2: capacity and CRC16 from 16, no MSO, no RST; 4800 baud
          "\tRecorder version               : 10  CRC8/4800",
          "\tRecorder measures              : Temperature & Pressure"]
    if upload:  # encode flag off: the model-2 maximum of 10816
        L += ["\tMemory capacity                : 10816", "\tMemory capacity(Meas/Byte)     : 10816 / 65214"]
    else:
        L += ["\tMemory capacity                : 21738", "\tMemory capacity(Meas/Byte)     : 21738 / 65214"]
    L += ["\tMeasurement sequence number    : 5-",
          "\tConvertion number              : " + ("0" if upload else "1"),
          "\tRecorder initiation time       : 02.01.2024 11:58:00",
          "\tMeasurement start time         : 02.01.2024 12:00:00",
          "\tTime of conversion             : 04.03.2024 10:20:30", D46, ""]
    if upload:
        L += ["\tConversion type                : Upload conversion",
              "\tCalibration constants used     : from MID-file",
              "\tNumber of measurements         : 21738",
              # 7 measurements a minute apart; the end of the pass steps the clock to the 8th: 420 s
              "\tTotal mesurement time          : 0:0:7:0",
              "\tMeasurements read from DAD     : 7",
              "\tConverted measurements         : 7"]
    else:
        L += ["\tConversion type                : ReConversion",
              "\tMeasurement intervals used     : MID-file",
              "\tCalibration constants used     : from RID-file",
              "\tNumber of measurements         : 21738",
              # stops after measurement 5, the clock steps to the 6th: 300 s
              "\tTotal mesurement time          : 0:0:5:0",
              "\tTime correction was performed  : 5min over 30days",
              "\tUser def. convert meas. from/to: 2 - 5",
              # from measurement 2 (60 s) to 5 (240 s)
              "\tConverted measurement time     : 0:0:3:0",
              "\tMeasurements read from DAD     : 5",
              "\tConverted measurements         : 5"]
    L += ["", "\tData file settings", D46,
          "\tTemperature unit               : (°C) Celcius",
          "\tTemperature number of decimals : 3"]
    if upload:
        L += ["\tNo Temperature offset adjustment"]
    else:
        L += ["\tTemperature offset adjusted (°C): -1.000"]
    L += ["\tPressure unit                  : (bar) Pressure",
          "\tNo Pressure offset adjustment"]
    if not upload:
        L += ["\tOutside Temp. Cal. Range Limit Temp. used", "\tNumber of Limit Temp. Corrections: 0"]
    L += ["\tPressure number of decimals    : 2",
          "\tDecimal point                  : . (dot)",
          "\tDate format                    : [dmy] (day month year)",
          "\tDate separation                : . (dot)",
          "\tTime separation                : : (colon)",
          "\tField separation               : Tab", "", "",
          "\tOut Of Range DV (Decimal Value) Limits", "\t" + "-" * 38]
    if upload:
        L += ["\tRID: Temperature Calibration limits:   50 - 4050",
              "\tRID: Pressure Calibration limits:   50 - 4050",
              "", "\tTemperature Default def. DV-limits:    0 - 4095",
              "\tPressure Default def. DV-limits  :    0 - 4095"]
    else:
        L += ["\tRBD-file: Temperature Calibration limits:   50 - 4050",
              "\tRID: Pressure Calibration limits:   50 - 4050",
              "", "\tTemperature User def. DV-limits:  100 - 4000",
              "\tPressure User def. DV-limits  :    0 - 4090"]
    L += ["", "\tOut Of Range UV (Unit Value) Limits (User Def.)", "\t" + "-" * 47,
          "\tTemperature limits (°C)   : -5 - 55",
          "\tPressure/depth limits (m): 0 - 900",
          "", "\tOut Of Range settings and values", "\t" + "-" * 33]
    if upload:
        L += ["\tDV OOR detection method: Full Scale (1-4094)",
              "\tDV correction method   : No correction",
              "\tUV correction method   : No correction"]
    else:
        L += ["\tDV OOR detection method: User definition",
              "\tDV correction method   : Last value before",
              "\tUV correction method   : Max/Min UV-limits"]
    L += ["", "\tOut Of Range Overall Results", D28, "\tTemperature OORS"] + counters()
    L += ["", "\tPressure OORS"] + counters()
    L += ["", "", "\t    Statistical Data", D28, "",
          "\tUnit value statistics",
          "\tParameter             Nr.Meas.       Mem.used(%)      Min        Max    Average     Middle", D90]
    if upload:
        # T = -5 + 0.01 count: 10 11 12 15 20 25 0; P = 0.001 count bar: 0.1 2 4.087 0 1.234 3 0.01
        # 7 points use 7*15/10 = 10 bytes of the 32768: 0.0305 %
        L += ["\t" + pad20("Temperature(°C)") + "   " + "      7" + "   " + "      0.03" + "      " +
              "     0.0" + "   " + "    25.0" + "   " + "    13.3" + "   " + "    12.5",
              "\t" + pad20("Pressure(Bar)") + "   " + "      7" + "   " + "      0.03" + "      " +
              "     0.0" + "   " + "     4.1" + "   " + "     1.5" + "   " + "     2.0"]
    else:
        # measurements 2..5 with 1 degree taken off: 10 11 14 19; P: 2 4.087 0 1.234
        # 4 points use 6 bytes: 0.0183 %
        L += ["\t" + pad20("Temperature(°C)") + "   " + "      4" + "   " + "      0.02" + "      " +
              "    10.0" + "   " + "    19.0" + "   " + "    13.5" + "   " + "    14.5",
              "\t" + pad20("Pressure(Bar)") + "   " + "      4" + "   " + "      0.02" + "      " +
              "     0.0" + "   " + "     4.1" + "   " + "     1.8" + "   " + "     2.0"]
    L += ["", "\tDecimal value statistics",
          "\tParameter             Nr.Points      Bytes used       Min        Max    Average     Middle", D90]
    if upload:
        # raw T 1500 1600 1700 2000 2500 3000 500: mean 12800/7 = 1828.6 -> 1829, middle (3000+500)/2
        # raw P 100 2000 4087 0 1234 3000 10: mean 10431/7 = 1490.1 -> 1490, middle 4087/2 -> 2043
        L += ["\t" + pad20("Temp-bin") + "   " + "      7" + "   " + "        10" + "      " +
              "     500" + "   " + "    3000" + "   " + "    1829" + "   " + "    1750",
              "\t" + pad20("Press-bin") + "   " + "      7" + "   " + "        10" + "      " +
              "       0" + "   " + "    4087" + "   " + "    1490" + "   " + "    2043"]
    else:
        # raw T 1600 1700 2000 2500: mean 1950, middle 2050; raw P 2000 4087 0 1234: mean 1830.25 -> 1830
        L += ["\t" + pad20("Temp-bin") + "   " + "      4" + "   " + "         6" + "      " +
              "    1600" + "   " + "    2500" + "   " + "    1950" + "   " + "    2050",
              "\t" + pad20("Press-bin") + "   " + "      4" + "   " + "         6" + "      " +
              "       0" + "   " + "    4087" + "   " + "    1830" + "   " + "    2043"]
    return "".join(l + "\r\n" for l in L).encode("cp1252")

out = sys.argv[1]
open(out + "/M123_upload.CIT", "wb").write(report(True))
open(out + "/M123_reconversion.CIT", "wb").write(report(False))
