#!/usr/bin/env python3
"""Times `kivradoc lsp` on a project as an editor uses it, for bench/run.sh.

  lsp_bench.py KIVRADOC PROJECT_DIR MODULE RUNS

Prints three lines: the median seconds from initialize to the diagnostics of every file of the
project, the median seconds from an edit of MODULE (a line added to its first procedure) to the
answer of a references request made right after it, and the server's peak resident memory in
KiB (of the last run).
"""
import json
import os
import statistics
import subprocess
import sys
import time
from pathlib import Path


class Client:
    def __init__(self, kivradoc):
        self.proc = subprocess.Popen([kivradoc, "lsp"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL)
        self.next_id = 0

    def send(self, message):
        body = json.dumps(message).encode()
        self.proc.stdin.write(b"Content-Length: %d\r\n\r\n" % len(body) + body)
        self.proc.stdin.flush()

    def request(self, method, params):
        self.next_id += 1
        self.send({"jsonrpc": "2.0", "id": self.next_id, "method": method, "params": params})
        return self.next_id

    def notify(self, method, params):
        self.send({"jsonrpc": "2.0", "method": method, "params": params})

    def read(self):
        length = None
        while True:
            line = self.proc.stdout.readline()
            if not line:
                raise RuntimeError("the server ended")
            line = line.strip()
            if not line:
                break
            if line.lower().startswith(b"content-length:"):
                length = int(line.split(b":")[1])
        return json.loads(self.proc.stdout.read(length))

    def until(self, done):
        while True:
            message = self.read()
            if done(message):
                return message

    def peak_kib(self):
        for line in Path(f"/proc/{self.proc.pid}/status").read_text().splitlines():
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
        return 0

    def close(self):
        self.request("shutdown", None)
        self.notify("exit", None)
        self.proc.wait(timeout=30)


def one_run(kivradoc, root, module, files):
    client = Client(kivradoc)
    uri = Path(module).resolve().as_uri()
    start = time.perf_counter()
    client.request("initialize", {"rootUri": Path(root).resolve().as_uri(), "capabilities": {}})
    client.until(lambda m: m.get("id") == 1)
    client.notify("initialized", {})
    seen = set()
    client.until(lambda m: m.get("method") == "textDocument/publishDiagnostics" and
                 (seen.add(m["params"]["uri"]) or len(seen) >= files))
    first = time.perf_counter() - start

    text = Path(module).read_bytes().decode("cp932")
    client.notify("textDocument/didOpen", {"textDocument": {"uri": uri, "languageId": "vb6", "version": 1,
                                                            "text": text}})
    lines = text.splitlines()
    at = next(i for i, l in enumerate(lines) if l.lstrip().lower().startswith(("sub ", "public sub ", "private sub ",
                                                                                "function ", "public function ",
                                                                                "private function ")))
    name_at = lines[at].find("(")
    name_start = lines[at].rfind(" ", 0, name_at) + 1
    edit_start = time.perf_counter()
    client.notify("textDocument/didChange", {
        "textDocument": {"uri": uri, "version": 2},
        "contentChanges": [{"range": {"start": {"line": at + 1, "character": 0},
                                      "end": {"line": at + 1, "character": 0}},
                            "text": "    ' edited\r\n"}]})
    rid = client.request("textDocument/references", {
        "textDocument": {"uri": uri}, "position": {"line": at, "character": name_start + 1},
        "context": {"includeDeclaration": True}})
    answer = client.until(lambda m: m.get("id") == rid)
    edit = time.perf_counter() - edit_start
    if not isinstance(answer.get("result"), list):
        raise RuntimeError(f"no references: {answer}")
    peak = client.peak_kib()
    client.close()
    return first, edit, peak


def main():
    kivradoc, root, module, runs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    files = sum(1 for p in Path(root).rglob("*") if p.suffix.lower() in (".frm", ".bas", ".cls"))
    one_run(kivradoc, root, module, files)  # warm-up
    results = [one_run(kivradoc, root, module, files) for _ in range(runs)]
    print(f"{statistics.median(r[0] for r in results):.4f}")
    print(f"{statistics.median(r[1] for r in results):.4f}")
    print(results[-1][2])


if __name__ == "__main__":
    main()
