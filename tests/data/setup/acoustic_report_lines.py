#!/usr/bin/env python3
"""Works out the acoustic heart-rate recorder's transmit lines of its .NMS report.

The three lines after the heart-filter block tell the transmit offset, the retransmit
interval and how many retransmissions follow each measurement. They are worked out here from
the rules alone, apart from the program:

- the retransmit interval must lie inside the measurement interval: a choice not below the
  interval's whole minutes becomes those minutes less one;
- the retransmissions of one measurement are the multiples k x R (k = 1, 2, ...) of the
  retransmit interval R strictly below the interval's whole minutes; none when R is 0 or the
  firmware is version 36;
- the report counts the retransmissions of the last heart-rate record of its run: with
  one interval type used, that interval's count.

Run it to write acoustic_report_lines.txt beside it (one [case] block per defined case).
"""
from pathlib import Path


def retransmit_interval(minutes: int, chosen: int) -> int:
    return chosen if chosen < minutes else minutes - 1


def retransmissions(seconds: int, every: int, firmware: int = 0) -> int:
    if every == 0 or firmware == 36:
        return 0
    whole = seconds // 60
    return len([k for k in range(1, whole + 1) if k * every < whole])


# name: (interval minutes, retransmit interval chosen, transmit offset in seconds)
CASES = {
    "single 10 min, every 3": (10, 3, 0),
    "sequence of 30 min x 48, every 3": (30, 3, 0),
    "single 30 min, every 7, offset 5": (30, 7, 5),
    "single 10 min, every 15, offset 3": (10, 15, 3),
}


def block(name: str, minutes: int, chosen: int, offset: int) -> str:
    every = retransmit_interval(minutes, chosen)
    return (f"[{name}]\n"
            f"\tTransmit offset (sec)       : {offset}\n"
            f"\tReTransmit interval (min)   : {every}\n"
            f"\tReTransmit each measurement : {retransmissions(minutes * 60, every)}\n")


def main() -> None:
    text = "".join(block(name, *case) for name, case in CASES.items())
    (Path(__file__).with_name("acoustic_report_lines.txt")).write_text(text)


if __name__ == "__main__":
    main()
