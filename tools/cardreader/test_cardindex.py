#!/usr/bin/python3
"""Checks of the contract's Python side and of what is committed with the model.

    /usr/bin/python3 -m unittest discover -s tools/cardreader -p 'test_*.py'
"""

import hashlib
import json
import os
import sys
import unittest

import cv2
import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cardindex as C  # noqa: E402

FIXTURES = os.path.join(C.REPO, "tests", "data", "reader")


def truth_of(name):
    """CODE-WIDTH.png, hard-CODE-*.png (blurred past sure reading), none-*.png."""
    parts = name[:-4].split("-")
    if parts[0] == "none":
        return "unknown"
    return parts[1] if parts[0] == "hard" else parts[0]


class Crop(unittest.TestCase):
    def test_corner_rounds_halves_up_and_uses_the_width(self):
        # 0.25 * 50 = 12.5 -> 13 (Python's round would give 12), 0.45 * 50 = 22.5 -> 23
        self.assertEqual(C.corner_size(50, 70, (0.25, 0.45)), (13, 23))
        self.assertEqual(C.corner_size(120, 168, (0.25, 0.45)), (30, 54))

    def test_corner_is_clamped_to_the_box(self):
        self.assertEqual(C.corner_size(10, 3, (0.25, 0.45)), (3, 3))
        self.assertEqual(C.corner_size(2, 2, (0.1, 0.1)), (1, 1))

    def test_bottom_right_is_the_box_turned(self):
        box = np.random.default_rng(1).integers(0, 256, (70, 50, 3), dtype=np.uint8)
        turned = np.ascontiguousarray(box[::-1, ::-1])
        a = C.corner_grey(box, (0.25, 0.45), (56, 32), bottom_right=True)
        b = C.corner_grey(turned, (0.25, 0.45), (56, 32))
        np.testing.assert_array_equal(a, b)
        self.assertFalse(np.array_equal(a, C.corner_grey(box, (0.25, 0.45), (56, 32))))

    def test_stretch_spans_zero_to_one_and_survives_a_flat_corner(self):
        g = np.array([[[10, 20], [30, 60]]], np.uint8)
        s = C.stretch(g)
        self.assertAlmostEqual(float(s.min()), 0.0)
        self.assertAlmostEqual(float(s.max()), 1.0)
        self.assertAlmostEqual(float(s[0, 0, 1]), 0.2)
        flat = C.stretch(np.full((1, 4, 4), 77, np.uint8))
        self.assertTrue(np.all(flat == 0))

    def test_grey_uses_bgr_weights(self):
        red = np.zeros((4, 4, 3), np.uint8)
        red[..., 2] = 255  # BGR red
        g = cv2.cvtColor(red, cv2.COLOR_BGR2GRAY)
        self.assertEqual(int(g[0, 0]), 76)


class Decode(unittest.TestCase):
    contract = {"ranks": C.RANKS, "suits": C.SUITS, "threshold": 0.9}

    def row(self, rank, suit, p=0.99):
        r = np.full(14, (1 - p) / 13)
        r[rank] = p
        s = np.full(5, (1 - p) / 4)
        s[suit] = p
        return np.concatenate([r, s]).astype(np.float32)

    def test_a_sure_card(self):
        code, conf = C.decode(self.row(9, 1), self.contract)
        self.assertEqual(code, "10H")
        self.assertAlmostEqual(conf, 0.99 * 0.99, places=5)

    def test_none_in_either_head_is_unknown(self):
        self.assertIsNone(C.decode(self.row(13, 1), self.contract)[0])
        self.assertIsNone(C.decode(self.row(0, 4), self.contract)[0])

    def test_none_wins_even_with_no_threshold(self):
        row = self.row(13, 1, p=0.6)
        row[4] = 0.39  # the best card's rank, below none's 0.6
        code, conf = C.decode(row, dict(self.contract, threshold=0.0))
        self.assertIsNone(code)
        self.assertAlmostEqual(conf, 0.39 * 0.6, places=5)

    def test_below_the_threshold_is_unknown(self):
        code, conf = C.decode(self.row(11, 0, p=0.94), self.contract)
        self.assertIsNone(code)  # 0.94 * 0.94 < 0.9
        self.assertGreater(conf, 0.88)


@unittest.skipUnless(os.path.exists(C.MODEL_PATH), "no model yet")
class Shipped(unittest.TestCase):
    def test_contract_file_names_what_the_model_gives(self):
        contract = C.load_contract()
        net = cv2.dnn.readNetFromONNX(C.MODEL_PATH)
        h, w = contract["input"]
        net.setInput(np.zeros((3, 1, h, w), np.float32))
        out = net.forward()
        self.assertEqual(out.shape, (3, len(contract["outputs"])))
        nr = len(contract["ranks"]) + 1
        np.testing.assert_allclose(out[:, :nr].sum(1), 1, atol=1e-4)
        np.testing.assert_allclose(out[:, nr:].sum(1), 1, atol=1e-4)

    def test_expected_reads_are_this_models(self):
        contract = C.load_contract()
        net = cv2.dnn.readNetFromONNX(C.MODEL_PATH)
        lines = open(os.path.join(FIXTURES, "expected.txt")).read().splitlines()
        digest = hashlib.sha256(open(C.MODEL_PATH, "rb").read()).hexdigest()[:16]
        self.assertTrue(any(digest in ln for ln in lines if ln.startswith("#")),
                        "expected.txt was written for another model")
        rows = [ln.split() for ln in lines if ln and not ln.startswith("#")]
        self.assertEqual(len(rows), len([n for n in os.listdir(FIXTURES) if n.endswith(".png")]))
        for name, read, conf, _, strict, sconf in rows:
            box = cv2.imread(os.path.join(FIXTURES, name), cv2.IMREAD_COLOR)
            code, got, _ = C.read_box(net, box, contract)
            self.assertEqual(code or "unknown", read, name)
            self.assertAlmostEqual(got, float(conf), places=3, msg=name)
            code, got = C.read_box_both(net, box, contract)
            self.assertEqual(code or "unknown", strict, name)
            self.assertAlmostEqual(got, float(sconf), places=3, msg=name)

    def test_no_fixture_reads_a_wrong_card(self):
        # the plain read (top-left, then the turned corner) on the faces drawn
        # here; the strict read on every picture, blurred ones too
        for line in open(os.path.join(FIXTURES, "expected.txt")):
            if line.startswith("#"):
                continue
            name, read, _, _, strict, _ = line.split()
            if not name.startswith("hard-") and name != "none-two-corners.png":
                self.assertIn(read, (truth_of(name), "unknown"), name)
            self.assertIn(strict, (truth_of(name), "unknown"), name)


if __name__ == "__main__":
    unittest.main()
