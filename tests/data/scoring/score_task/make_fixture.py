#!/usr/bin/env python3
"""Writes the competition folder PTA006 used by the score_task golden test.

TASK01 is a goal race (take-off, start cylinder of 5 km entered from
outside, two turnpoints, goal cylinder that ends the speed section);
TASK02 a free distance along an axis ("H"). Each pilot's track is flown
leg by leg at a steady speed, one fix every 30 seconds, so the files stay
small. Run it from this folder; it rewrites PTA006/.
"""

import datetime
import math
import os
import shutil

KM_PER_DEGREE = 111.194926642
ZONE = 2
GPS_EPOCH = datetime.datetime(1989, 12, 31)
DAY = datetime.datetime(2006, 1, 15)


def local(h, m, s=0):
    """GPS seconds of a local time on the task day."""
    t = DAY + datetime.timedelta(hours=h - ZONE, minutes=m, seconds=s)
    return int((t - GPS_EPOCH).total_seconds())


def offset(p, north_km, east_km):
    lat = p[0] + north_km / KM_PER_DEGREE
    return (lat, p[1] + east_km / (KM_PER_DEGREE * math.cos(math.radians(p[0]))))


def km_between(p, q):
    dn = (q[0] - p[0]) * KM_PER_DEGREE
    de = (q[1] - p[1]) * KM_PER_DEGREE * math.cos(math.radians((p[0] + q[0]) / 2))
    return math.hypot(dn, de)


class Flight:
    DT = 30

    def __init__(self, start, time, altitude=1500.0):
        self.at, self.time, self.alt = start, time, altitude
        self.lines = []
        self._add(1)

    def _add(self, segment):
        self.lines.append("%.7f,%.7f,%d,%d,%.1f\r\n" %
                          (self.at[0], self.at[1], self.time, segment, self.alt))

    def stay(self, count):
        for _ in range(count):
            self.time += self.DT
            self._add(0)
        return self

    def fly_to(self, to, kmh=36.0, climb=0.0):
        """Straight to a point; the last fix is the point itself."""
        start, a0 = self.at, self.alt
        steps = max(1, round(km_between(start, to) / (kmh * self.DT / 3600.0)))
        for i in range(1, steps + 1):
            f = i / steps
            self.at = (start[0] + (to[0] - start[0]) * f, start[1] + (to[1] - start[1]) * f)
            self.alt = a0 + climb * f
            self.time += self.DT
            self._add(0)
        return self

    def zigzag(self, east_km, times, kmh=36.0):
        """Back and forth along a line (thermalling on the spot)."""
        here = self.at
        for _ in range(times):
            self.fly_to(offset(here, 0, east_km), kmh)
            self.fly_to(here, kmh)
        return self

    def write(self, task_dir, pilot):
        with open(os.path.join(task_dir, "PILOTDATA", "%05dTRK.csv" % pilot), "w",
                  newline="") as f:
            f.writelines(self.lines)


TASK_INI = open("task_ini.template").read()


def write_task(comp, number, task_type, rows):
    task_dir = os.path.join(comp, "TASK%02d" % number)
    os.makedirs(os.path.join(task_dir, "PILOTDATA"))
    with open(os.path.join(task_dir, "TASK.ini"), "w", newline="") as f:
        f.write(TASK_INI.replace("@TYPE@", task_type).replace("@TASK@", str(number))
                .replace("\n", "\r\n"))
    with open(os.path.join(task_dir, "task.csv"), "w", newline="") as f:
        for label, marker, name, (lat, lon), radius in rows:
            f.write('"%-4s","%-2s","%-6s",%s,%s,%s,"%s"\r\n' %
                    (label, marker, name, repr(lat), repr(lon), repr(radius), name))
    return task_dir


def main():
    comp = "PTA006"
    shutil.rmtree(comp, ignore_errors=True)

    to, b02, b03 = (-25.705, 28.189), (-25.642, 28.083), (-25.551, 28.114)
    b04, g10, b09 = (-25.587, 28.333), (-25.654, 28.218), (-25.605, 27.895)

    t1 = write_task(comp, 1, "G", [
        ("TO", "", "T01", to, 0.4),
        ("1", "SS", "B02", b02, 5.0),
        ("2", "", "B03", b03, 0.4),
        ("3", "", "B04", b04, 0.4),
        ("GOAL", "ES", "G10", g10, 0.4),
    ])

    def take_off(when):
        return Flight(to, when).stay(2).fly_to(offset(to, 0, -0.2), 24)

    # 1: the whole course in time.
    take_off(local(12, 20)).fly_to(b02).fly_to(b03).fly_to(b04).fly_to(g10).write(t1, 1)
    # 2: the whole course, but thermals near turnpoint 2 for hours: goal late.
    (take_off(local(12, 20)).fly_to(b02).fly_to(b03).fly_to(b04)
     .fly_to(offset(b04, -2, 0)).zigzag(2, 32).fly_to(g10).write(t1, 2))
    # 3: turns 3 km short of turnpoint 2, then lands 1.5 km before goal.
    short = offset(b04, 0, -3)
    (take_off(local(12, 20)).fly_to(b02).fly_to(b03).fly_to(short)
     .fly_to(offset(g10, 0, 1.5)).stay(12).write(t1, 3))
    # 4: never in the take-off area (the logger was switched on 2 km away).
    Flight(offset(to, 2, 0), local(12, 20)).stay(2).fly_to(b02).fly_to(b03).write(t1, 4)
    # 5: enters the start cylinder at about 11:45, before it opens, and stays in.
    take_off(local(11, 30)).fly_to(b02).fly_to(b03).fly_to(b04).write(t1, 5)
    # 6: lands 5 km after turnpoint 1.
    landing = offset(b03, -1, 4.9)
    (take_off(local(12, 20)).fly_to(b02).fly_to(b03).fly_to(landing).stay(12)
     .write(t1, 6))

    t2 = write_task(comp, 2, "H", [("TO", "", "T01", to, 0.4), ("AXIS", "", "B09", b09, 0.4)])
    # 11: 25 km out along the axis (west-north-west), lands.
    along = (to[0] + (b09[0] - to[0]) * 0.8, to[1] + (b09[1] - to[1]) * 0.8)
    take_off(local(12, 0)).fly_to(along).stay(12).write(t2, 11)
    # 12: 20 km the wrong way (east-south-east): nothing along the axis.
    back = (to[0] - (b09[0] - to[0]) * 0.6, to[1] - (b09[1] - to[1]) * 0.6)
    Flight(to, local(12, 0)).stay(2).fly_to(offset(to, 0, 0.2), 24).fly_to(back).write(t2, 12)
    # 13: 15 km north, then 10 km along the axis direction.
    (take_off(local(12, 0)).fly_to(offset(to, 15, 0))
     .fly_to(offset(offset(to, 15, 0), 0, -10)).write(t2, 13))


if __name__ == "__main__":
    main()
