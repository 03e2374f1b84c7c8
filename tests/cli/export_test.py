#!/usr/bin/env python3
"""quendro-export end to end: a meet folder built from the sample records, the
same meet on a loopback web server, the CSV read back with the csv module, the
JSON checked against its schema, and the page against the Html button's."""
import csv
import functools
import http.server
import io
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import threading
import unittest

import jsonschema

PROGRAM = sys.argv.pop(1)
SOURCE = pathlib.Path(sys.argv.pop(1))
DATA = SOURCE / "tests" / "data"
SCHEMA = json.loads((SOURCE / "docs" / "export.schema.json").read_text(encoding="utf-8"))

HEAT1 = (b"4,31.25,,0,0,0,0,0,0\r\n5,33.40,,0,0,0,0,0,0\r\n6,35.02,,0,0,0,0,0,0\r\n"
         b"4,1:05.32,G,0,0,0,0,0,0\r\n5,1:10.15,G,0,0,0,0,0,0\r\n")
HEAT4 = (b"5,30.80,,0,0,0,0,0,0\r\n5,1:04.40,,0,0,0,0,0,0\r\n5,1:39.10,,0,0,0,0,0,0\r\n"
         b"5,2:19.50,G,0,0,0,0,0,0\r\n6,32.00,G,0,0,0,0,0,0\r\n")


def header(results_folder):
    text = results_folder + ",KEKKA.DAT,2026001,県選手権,県選,20260725,20260726,プール,0"
    return (text + ",0" * 64).encode("cp932")


def ind2_from_results(results):
    """The 128-byte competitor table: the header count and the common part of
    every competitor record (94 bytes), the rest blank."""
    count = int.from_bytes(results[0:4], "little", signed=True)
    table = results[0:4] + b" " * 124
    for k in range(1, count + 1):
        record = results[(k + 9) * 384:(k + 10) * 384]
        table += record[:94] + b" " * 34
    return table


class Export(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = pathlib.Path(tempfile.mkdtemp(prefix="quendro-export-test-"))
        meet = cls.tmp / "meet"
        (meet / "kekka").mkdir(parents=True)
        (meet / "lap").mkdir()
        shutil.copy(DATA / "sample_records" / "taikai.dat", meet / "taikai.dat")
        shutil.copy(DATA / "sample_records" / "KEKKA.DAT", meet / "kekka" / "KEKKA.DAT")
        (meet / "kijun.dat").write_bytes(header("X:\\meet\\kekka\\"))
        (meet / "lap" / "r0001").write_bytes(HEAT1)
        (meet / "lap" / "r0004").write_bytes(HEAT4)
        cls.meet = meet
        # The same meet on a publisher.
        folder = cls.tmp / "pub" / "swim" / "2026" / "2026001"
        (folder / "lap").mkdir(parents=True)
        shutil.copy(meet / "taikai.dat", folder / "taikai.txt")
        shutil.copy(meet / "kijun.dat", folder / "kijun.txt")
        (folder / "ind2.txt").write_bytes(ind2_from_results((meet / "kekka" / "KEKKA.DAT").read_bytes()))
        (folder / "lap" / "r0001.txt").write_bytes(HEAT1)
        (folder / "lap" / "r0004.txt").write_bytes(HEAT4)
        handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=str(cls.tmp / "pub"))
        handler.log_message = lambda *args: None
        cls.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()
        cls.url = "http://127.0.0.1:%d/swim/2026/2026001/" % cls.server.server_address[1]
        cls.env = dict(os.environ, XDG_DATA_HOME=str(cls.tmp / "home"), HOME=str(cls.tmp / "home"))

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()
        shutil.rmtree(cls.tmp)

    def run_export(self, *args, status=0, env=None):
        done = subprocess.run([PROGRAM, *args], capture_output=True, env=env or self.env, timeout=120)
        self.assertEqual(done.returncode, status, done.stderr.decode("utf-8", "replace"))
        return done

    def test_html_is_the_html_buttons_page(self):
        expected = (DATA / "html_page" / "expected.html").read_bytes()
        page = self.run_export("--format", "html", "--filter", "1201", str(self.meet)).stdout
        self.assertEqual(page, expected)
        page = self.run_export("--format=html", "--filter=1201", self.url).stdout
        self.assertEqual(page, expected)

    def test_lap_files_of_three_fields(self):
        newer = self.tmp / "newer" / "meet"
        shutil.copytree(self.meet, newer)
        for name in ("r0001", "r0004"):
            lines = (newer / "lap" / name).read_bytes().split(b"\r\n")
            (newer / "lap" / name).write_bytes(b"\r\n".join(b",".join(l.split(b",")[:3]) for l in lines))
        self.assertEqual(self.run_export("--format", "csv", "--lap-layout", "new", str(newer)).stdout,
                         self.run_export("--format", "csv", str(self.meet)).stdout)

    def test_csv_reads_back_one_row_per_swim(self):
        out = self.tmp / "list.csv"
        self.run_export("--format", "csv", "--output", str(out), str(self.meet))
        raw = out.read_bytes()
        self.assertTrue(raw.startswith(b"\xef\xbb\xbf"))
        rows = list(csv.reader(io.StringIO(raw.decode("utf-8-sig"), newline="")))
        heading, rows = rows[0], rows[1:]
        self.assertEqual(heading[:7], ["番号", "氏名", "所属", "学年", "種目", "ラウンド", "記録"])
        self.assertEqual(heading[7:], ["通過50m", "通過100m", "通過150m", "通過200m",
                                       "ラップ50m", "ラップ100m", "ラップ150m", "ラップ200m"])
        self.assertTrue(all(len(row) == len(heading) for row in rows))
        by_swim = {(row[0], row[4], row[5]): row for row in rows}
        first = by_swim[("1201", "100m自由形", "予選")]
        # Lane 4 of heat 1: 31.25 at 50 m, the official 1:05.32 in place of the last split.
        self.assertEqual(first[6:], ["1:05.32", "31.25", "1:05.32", "", "", "31.25", "34.07", "", ""])
        long_one = by_swim[("1201", "200m自由形", "予選")]
        self.assertEqual(long_one[6:], ["2:19.60", "30.80", "1:04.40", "1:39.10", "2:19.60",
                                        "30.80", "33.60", "34.70", "40.50"])
        self.assertEqual(first[3], "高3")
        # Every swim of the meet has its row: the swim index of the sample.
        names = {row[0] for row in rows}
        self.assertIn("1201", names)
        # The publisher gives the same export.
        self.assertEqual(self.run_export("--format", "csv", self.url).stdout, raw)

    def test_json_follows_its_schema_and_matches_the_csv(self):
        data = json.loads(self.run_export("--format", "json", str(self.meet)).stdout)
        jsonschema.Draft202012Validator(SCHEMA).validate(data)
        rows = list(csv.reader(io.StringIO(
            self.run_export("--format", "csv", str(self.meet)).stdout.decode("utf-8-sig"), newline="")))[1:]
        self.assertEqual(len(data["swims"]), len(rows))
        for swim, row in zip(data["swims"], rows):
            self.assertEqual([swim["number"], swim["name"], swim["event"], swim["stage"]],
                             [row[0], row[1], row[4], row[5]])
            # A split the lane's records did not reach is empty in both.
            self.assertEqual([s["time"] for s in swim["splits"]], row[7:7 + len(swim["splits"])])
            total = sum(s["lapHundredths"] or 0 for s in swim["splits"])
            if swim["finalHundredths"] and swim["splits"] and all(s["lapHundredths"] for s in swim["splits"]):
                self.assertEqual(total, swim["finalHundredths"])
        self.assertEqual(data["meet"]["splitDistance"], 50)
        self.assertEqual(data["meet"]["abbreviation"], "県選")
        # A schema that is not met is told: the check can fail.
        broken = dict(data, version=2)
        with self.assertRaises(jsonschema.ValidationError):
            jsonschema.Draft202012Validator(SCHEMA).validate(broken)

    def test_name_filter_and_results_option(self):
        everyone = json.loads(self.run_export("--format", "json", str(self.meet)).stdout)
        name = everyone["swims"][0]["name"]
        found = json.loads(self.run_export("--format", "json", "--filter", name[:2], str(self.meet)).stdout)
        self.assertTrue(found["swims"])
        self.assertTrue(all(name[:2] in s["name"] for s in found["swims"]))
        # A header whose results folder leads nowhere: --results names the file.
        other = self.tmp / "elsewhere"
        shutil.copytree(self.meet, other)
        (other / "kijun.dat").write_bytes(header("X:\\nowhere\\"))
        shutil.move(str(other / "kekka" / "KEKKA.DAT"), str(self.tmp / "KEKKA.DAT"))
        failed = self.run_export("--format", "csv", str(other), status=1)
        self.assertIn("結果ファイルがありません", failed.stderr.decode("utf-8"))
        again = json.loads(self.run_export("--format", "json", "--results", str(self.tmp / "KEKKA.DAT"),
                                           str(other)).stdout)
        self.assertEqual(again["swims"], everyone["swims"])

    def test_wrong_command_lines_and_sources(self):
        self.assertIn("--format", self.run_export("--format", "xml", str(self.meet), status=2).stderr.decode())
        self.run_export(str(self.meet), status=2)
        self.run_export("--format", "csv", status=2)
        missing = self.run_export("--format", "csv", str(self.tmp / "no-such-meet"), status=1)
        self.assertIn("フォルダがありません", missing.stderr.decode("utf-8"))
        self.run_export("--format", "csv", self.url.replace("2026001", "2026999"), status=1)
        out = self.tmp / "not-written" / "x.csv"
        self.run_export("--format", "csv", "--output", str(out), str(self.meet), status=1)
        self.assertFalse(out.exists())
        # An output that is a folder cannot be replaced: a failure, and nothing left beside it.
        folder = self.tmp / "a-folder"
        folder.mkdir()
        self.run_export("--format", "csv", "--output", str(folder), str(self.meet), status=1)
        self.assertTrue(folder.is_dir())
        self.assertFalse((self.tmp / "a-folder.part").exists())


    def test_no_message_shows_the_password_of_the_address(self):
        port = self.server.server_address[1]
        for address in ("http://meet:Zq%%2F9x@127.0.0.1:%d/swim/2026/2026999/" % port,
                        "http://meet:Zq9x@127.0.0.1:%d/swim/" % port):
            said = self.run_export("--format", "csv", address, status=1).stderr.decode("utf-8")
            self.assertIn("http://127.0.0.1:%d/swim/" % port, said)
            self.assertNotIn("Zq", said)

    def test_writes_where_it_was_told_or_nowhere(self):
        """A meet whose abbreviation walks out of the folder, a meet code that is
        a path, and links planted where a careless writer would put its
        temporary file: each ends in a failure with nothing written elsewhere."""
        hostile = self.tmp / "hostile"
        shutil.copytree(self.meet, hostile / "meet")
        victims = self.tmp / "victims"
        victims.mkdir()
        (victims / "victim9.html").write_bytes(b"kept")
        text = "X:\\meet\\kekka\\,KEKKA.DAT,2026001,県選手権,..\\..\\victims\\victim,20260725,20260726,プール,0"
        (hostile / "meet" / "kijun.dat").write_bytes((text + ",0" * 64).encode("cp932"))
        # The run's own temporary folder two levels below self.tmp, so that the
        # abbreviation's "..\\..\\victims" from there reaches the victim.
        (self.tmp / "t").mkdir()
        env = dict(self.env, TMPDIR=str(self.tmp / "t"))
        done = self.run_export("--format", "html", str(hostile / "meet"), status=1, env=env)
        self.assertIn("HTML を書き込みません", done.stderr.decode("utf-8"))
        self.assertEqual(done.stdout, b"")
        self.assertEqual((victims / "victim9.html").read_bytes(), b"kept")

        for code in ("..", "2026001%2F..", "20260011"):
            address = self.url.replace("2026001", code)
            done = self.run_export("--format", "csv", address, status=1)
            self.assertIn("は使えません", done.stderr.decode("utf-8"), address)

        # Links where the output's temporary file used to be, and at the output's
        # own name plus ".part": neither is followed, and the output is written.
        (victims / "target").write_bytes(b"kept")
        out = self.tmp / "out.csv"
        for planted in ("out.csv.part", "out.csv.quendro-XXXXXX"):
            os.symlink(victims / "target", self.tmp / planted)
        self.run_export("--format", "csv", "--output", str(out), str(self.meet))
        self.assertEqual((victims / "target").read_bytes(), b"kept")
        self.assertFalse(out.is_symlink())
        self.assertEqual(out.read_bytes(), self.run_export("--format", "csv", str(self.meet)).stdout)


    def test_a_pipe_or_device_for_a_lap_file_is_no_lap_file(self):
        """A FIFO planted as a lap file, with nobody writing into it, and a link
        to a device: the export reads neither, ends, counts those swims as
        without splits and says so by its status."""
        odd = self.tmp / "odd" / "meet"
        shutil.copytree(self.meet, odd)
        (odd / "lap" / "r0001").unlink()
        os.mkfifo(odd / "lap" / "r0001")
        (odd / "lap" / "r0004").unlink()
        os.symlink("/dev/zero", odd / "lap" / "r0004")
        done = self.run_export("--format", "csv", str(odd), status=3)
        self.assertIn("通過タイムのないレース", done.stderr.decode("utf-8"))


if __name__ == "__main__":
    unittest.main(verbosity=2)
