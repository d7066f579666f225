#!/usr/bin/env python3
"""One normal client's rank reads against a tessilo-server, first alone, then while slow senders
(a header byte every second, never finishing) and idle keep-alive clients (one request, then
silence, reconnecting whenever the server closes them) press on it. Prints one line per phase:
reads answered, failed (no answer within the client's time-out), p50, p99 and max in ms.
The pressed reads run in a process of their own, so that the thousands of pressing sockets
this process serves do not delay the reader's own event loop.

  connection_bench.py PORT [--slow N] [--idle N] [--reads N] [--seconds S]
"""
import argparse
import asyncio
import json
import resource
import sys
import time

HOST = "127.0.0.1"


async def exchange(port, text, timeout):
    """Sends one request on a fresh connection; the status and the body."""
    reader, writer = await asyncio.wait_for(asyncio.open_connection(HOST, port), timeout)
    try:
        writer.write(text.encode())
        await writer.drain()
        data = await asyncio.wait_for(reader.read(), timeout)  # Connection: close
    finally:
        writer.close()
    head, _, body = data.partition(b"\r\n\r\n")
    status = int(head.split(b" ")[1]) if head.startswith(b"HTTP/") else 0
    return status, body


def request(method, path, body=None, token=None):
    lines = [f"{method} {path} HTTP/1.1", f"Host: {HOST}", "Connection: close"]
    if token:
        lines.append(f"Authorization: Bearer {token}")
    payload = json.dumps(body) if body is not None else ""
    if body is not None:
        lines += ["Content-Type: application/json", f"Content-Length: {len(payload)}"]
    return "\r\n".join(lines) + "\r\n\r\n" + payload


async def slow_sender(port, stop, opened):
    while not stop.is_set():
        try:
            reader, writer = await asyncio.open_connection(HOST, port)
        except OSError:
            await asyncio.sleep(0.5)
            continue
        opened[0] += 1
        try:
            writer.write(b"GET /v1/me HTTP/1.1\r\nHost: x\r\nX-Slow: ")
            while not stop.is_set() and not reader.at_eof():
                await writer.drain()
                await asyncio.sleep(1)
                writer.write(b"x")
        except OSError:
            pass
        finally:
            opened[0] -= 1
            writer.close()
        await asyncio.sleep(0.1)


async def idle_client(port, stop, opened):
    while not stop.is_set():
        try:
            reader, writer = await asyncio.open_connection(HOST, port)
        except OSError:
            await asyncio.sleep(0.5)
            continue
        opened[0] += 1
        try:
            writer.write(b"GET /health HTTP/1.1\r\nHost: x\r\n\r\n")
            await writer.drain()
            # Silent until the server closes it (or the run ends).
            while not stop.is_set():
                try:
                    chunk = await asyncio.wait_for(reader.read(4096), 1)
                except asyncio.TimeoutError:
                    continue
                if not chunk:
                    break
        except OSError:
            pass
        finally:
            opened[0] -= 1
            writer.close()
        await asyncio.sleep(0.1)


async def reads(port, token, count, seconds, timeout):
    times, failed = [], 0
    end = time.monotonic() + seconds
    for _ in range(count):
        if time.monotonic() > end:
            break
        start = time.monotonic()
        try:
            status, _ = await exchange(
                port, request("GET", "/v1/leaderboards/TS_HIGHSCORE/rank", token=token), timeout)
        except (OSError, asyncio.TimeoutError):
            status = 0
        if status == 200:
            times.append((time.monotonic() - start) * 1000)
        else:
            failed += 1
    return times, failed


def line(phase, times, failed, pressure):
    times.sort()
    pick = lambda q: times[min(len(times) - 1, int(q * len(times)))] if times else float("nan")
    print(f"{phase:<10} {pressure:<28} answered {len(times):4d}  failed {failed:4d}  "
          f"p50 {pick(0.5):8.2f}  p99 {pick(0.99):8.2f}  max {pick(1.0):8.2f} ms", flush=True)


async def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("port", type=int)
    parser.add_argument("--slow", type=int, default=1000)
    parser.add_argument("--idle", type=int, default=10000)
    parser.add_argument("--reads", type=int, default=300)
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--timeout", type=float, default=15)
    parser.add_argument("--reader", nargs=2, metavar=("TOKEN", "PRESSURE"), help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.reader:
        token, pressure = args.reader
        times, failed = await reads(args.port, token, args.reads, args.seconds, args.timeout)
        line("pressed", times, failed, pressure)
        return
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))

    status, body = await exchange(args.port, request("POST", "/v1/players", {"name": "Bench"}), 15)
    player = json.loads(body)
    token = f"{player['playerID']}:{player['token']}"
    status, _ = await exchange(
        args.port, request("POST", "/v1/leaderboards/TS_HIGHSCORE/scores", {"value": 7}, token), 15)
    assert status == 201, status

    times, failed = await reads(args.port, token, args.reads, args.seconds, args.timeout)
    line("alone", times, failed, "-")

    stop = asyncio.Event()
    slow, idle = [0], [0]
    tasks = []
    for i in range(args.slow):
        tasks.append(asyncio.create_task(slow_sender(args.port, stop, slow)))
    for i in range(args.idle):
        tasks.append(asyncio.create_task(idle_client(args.port, stop, idle)))
        if i % 500 == 499:
            await asyncio.sleep(0.05)  # a burst of handshakes beyond the listen backlog
    await asyncio.sleep(3)
    pressure = f"slow {slow[0]} idle {idle[0]}"
    reader = await asyncio.create_subprocess_exec(
        sys.executable, __file__, str(args.port), "--reads", str(args.reads), "--seconds",
        str(args.seconds), "--timeout", str(args.timeout), "--reader", token, pressure,
        stdout=asyncio.subprocess.PIPE)
    out, _ = await reader.communicate()
    print(out.decode().rstrip() + f" (end: {slow[0]}/{idle[0]})", flush=True)
    stop.set()
    await asyncio.gather(*tasks, return_exceptions=True)


asyncio.run(main())
