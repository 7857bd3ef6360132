#!/usr/bin/env python3
"""Slow clients against a running emberwalk-server's HTTP side.

Opens --clients connections spread over --addresses loopback source addresses (127.0.0.2, ...),
each part-way through a request head and sending one more byte a second, then times --probes
health checks from 127.0.0.1 (a new connection each) while they hang on. Prints the latencies and
how many slow connections the server still held at the end.
"""
import argparse
import socket
import statistics
import threading
import time


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=47101)
    parser.add_argument("--clients", type=int, default=200)
    parser.add_argument("--addresses", type=int, default=10)
    parser.add_argument("--probes", type=int, default=20)
    parser.add_argument("--seconds", type=float, default=5.0, help="how long the slow clients trickle first")
    parser.add_argument("--probe-timeout", type=float, default=10.0, help="seconds a health check may take")
    args = parser.parse_args()

    slow = []
    for i in range(args.clients):
        s = socket.socket()
        s.bind(("127.0.0.%d" % (2 + i % args.addresses), 0))
        s.settimeout(5)
        try:
            s.connect((args.host, args.port))
            s.sendall(b"POST /installations HTTP/1.1\r\n")
            s.settimeout(None)  # blocking again, so a recv with MSG_DONTWAIT tells "nothing yet" from "closed"
            slow.append(s)
        except OSError:
            s.close()
    stop = threading.Event()

    def trickle():
        while not stop.is_set():
            for s in list(slow):
                try:
                    if s.recv(4096, socket.MSG_DONTWAIT) == b"":
                        raise ConnectionResetError
                except BlockingIOError:
                    pass  # nothing from the server: still waiting for the rest of the request
                except OSError:
                    slow.remove(s)
                    continue
                try:
                    s.send(b"X")
                except OSError:
                    slow.remove(s)
            stop.wait(1.0)

    thread = threading.Thread(target=trickle)
    thread.start()
    time.sleep(args.seconds)

    latencies = []
    failures = 0
    for _ in range(args.probes):
        start = time.monotonic()
        try:
            with socket.create_connection((args.host, args.port), timeout=args.probe_timeout) as probe:
                probe.sendall(b"GET /health HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
                answer = b""
                while b"\r\n\r\n" not in answer:
                    chunk = probe.recv(4096)
                    if not chunk:
                        break
                    answer += chunk
            if answer.startswith(b"HTTP/1.1 200"):
                latencies.append((time.monotonic() - start) * 1000)
            else:
                failures += 1
        except OSError:
            failures += 1
    stop.set()
    thread.join()
    print("slow connections opened %d, still open %d" % (args.clients, len(slow)))
    if latencies:
        print("health: %d answered, %d failed; ms min %.2f median %.2f max %.2f"
              % (len(latencies), failures, min(latencies), statistics.median(latencies), max(latencies)))
    else:
        print("health: none answered, %d failed" % failures)
    for s in slow:
        s.close()


if __name__ == "__main__":
    main()
