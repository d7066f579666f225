#!/usr/bin/env python3
"""Serves the browser build: each file's gzip twin (FILE.gz, made by scripts/web.sh) to browsers
that accept it, with its own type (application/wasm lets the browser compile while it loads)
and cache headers.
    scripts/serve_web.py FOLDER [--bind ADDRESS] [--port N] [--until-stdin-closes]
It prints the address it serves on; port 0 takes a free one. With --until-stdin-closes it stops
when its standard input closes (a test's server ends with the test, even one killed).
"""
import argparse
import email.utils
import http.server
import os
import sys
import threading
import posixpath
import urllib.parse

TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.txt': 'text/plain; charset=utf-8',
    '.png': 'image/png',
    '.ttf': 'font/ttf',
}

# The files keep their names from build to build and the script must match its module, so a
# browser keeps them but asks again on every visit: an unchanged file costs a 304, no body.
CACHE_CONTROL = 'no-cache'


def accepts_gzip(header):
    """True when an Accept-Encoding header allows gzip (not refused with q=0)."""
    for part in (header or '').split(','):
        name, _, params = part.strip().partition(';')
        if name.strip().lower() in ('gzip', '*'):
            q = params.strip()
            return not (q.startswith('q=') and float(q[2:] or 0) == 0)
    return False


class Handler(http.server.BaseHTTPRequestHandler):
    folder = '.'

    def do_GET(self):
        self.answer(with_body=True)

    def do_HEAD(self):
        self.answer(with_body=False)

    def answer(self, with_body):
        path = self.local_path()
        if path is None or not os.path.isfile(path):
            self.send_error(404)
            return
        extension = os.path.splitext(path)[1]
        served, encoding = path, None
        if accepts_gzip(self.headers.get('Accept-Encoding')) and os.path.isfile(path + '.gz'):
            served, encoding = path + '.gz', 'gzip'
        stat = os.stat(served)
        tag = '"%x-%x%s"' % (int(stat.st_mtime), stat.st_size, '-gz' if encoding else '')
        if self.headers.get('If-None-Match') == tag:
            self.send_response(304)
            self.send_header('ETag', tag)
            self.send_header('Cache-Control', CACHE_CONTROL)
            self.end_headers()
            return
        self.send_response(200)
        self.send_header('Content-Type', TYPES.get(extension, 'application/octet-stream'))
        if encoding:
            self.send_header('Content-Encoding', encoding)
        self.send_header('Vary', 'Accept-Encoding')
        self.send_header('Content-Length', str(stat.st_size))
        self.send_header('ETag', tag)
        self.send_header('Last-Modified', email.utils.formatdate(stat.st_mtime, usegmt=True))
        self.send_header('Cache-Control', CACHE_CONTROL)
        self.end_headers()
        if with_body:
            with open(served, 'rb') as f:
                self.wfile.write(f.read())

    def local_path(self):
        """The file a request names inside the folder, or None for one outside it."""
        name = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        name = posixpath.normpath('/' + name.lstrip('/'))
        if name == '/':
            name = '/index.html'
        if name.endswith('.gz'):
            return None  # the twins are served only in their files' place
        root = os.path.realpath(self.folder)
        path = os.path.realpath(os.path.join(root, name.lstrip('/')))
        return path if path.startswith(root + os.sep) else None


def main():
    parser = argparse.ArgumentParser(description='Serves the browser build.')
    parser.add_argument('folder')
    parser.add_argument('--bind', default='0.0.0.0')
    parser.add_argument('--port', type=int, default=8018)
    parser.add_argument('--until-stdin-closes', action='store_true')
    args = parser.parse_args()
    Handler.folder = args.folder
    server = http.server.ThreadingHTTPServer((args.bind, args.port), Handler)
    print('Serving %s on %s:%d' % (args.folder, args.bind, server.server_address[1]), flush=True)
    if args.until_stdin_closes:
        def stop_at_end_of_input():
            sys.stdin.read()
            server.shutdown()
        threading.Thread(target=stop_at_end_of_input, daemon=True).start()
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
