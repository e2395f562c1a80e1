#!/usr/bin/env python3
# Writes a 256 x 128 card GIF of about 20 KB whose bottom row carries the
# mark line of a user, as the program uploads it, for the server benchmarks.
#
#   bench/card_gif.py OUT.gif [USER]      (default user BENCHUSER)
import random, struct, sys
W, H = 256, 128
user = (sys.argv[2] if len(sys.argv) > 2 else "BENCHUSER").encode()
rnd = random.Random(1)
px = [[rnd.choice((0, 0, 0, 3)) for _ in range(W)] for _ in range(H)]
for x in range(W):
    px[0][x] = px[H - 1][x] = 1
for y in range(H):
    px[y][0] = px[y][W - 1] = 1
bits = "".join(format(b, "08b") for b in bytes([len(user)]) + user) + "0"
for x in range(W):
    px[H - 1][x] = (1 if bits[x] == "1" else 2) if x < len(bits) else rnd.choice((1, 2))
# LZW with 3-bit codes and a clear code before every two pixels: the table
# never grows, so no compression state is needed.
codes = []
flat = [p for row in px for p in row]
for i in range(0, len(flat), 2):
    codes.append(4)
    codes.extend(flat[i:i + 2])
codes.append(5)
acc = nbits = 0
data = bytearray()
for c in codes:
    acc |= c << nbits
    nbits += 3
    while nbits >= 8:
        data.append(acc & 0xFF)
        acc >>= 8
        nbits -= 8
if nbits:
    data.append(acc & 0xFF)
out = bytearray(b"GIF89a" + struct.pack("<HHBBB", W, H, 0x81, 0, 0))
out += bytes([255, 255, 255, 0, 0, 0, 10, 10, 10, 200, 30, 30])
out += b"," + struct.pack("<HHHHB", 0, 0, W, H, 0) + bytes([2])
for i in range(0, len(data), 255):
    chunk = data[i:i + 255]
    out += bytes([len(chunk)]) + chunk
out += b"\x00;"
open(sys.argv[1], "wb").write(out)
