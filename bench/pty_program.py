"""Runs a whole program in a pseudo-terminal for the benchmark scripts, as a user starts it."""
import os
import pty
import select
import struct
import fcntl
import termios
import time


def run(argv, env, keys, wait_for, rows=25, cols=80):
    """Starts argv in a pty of rows x cols; sends the keys once wait_for has appeared in its output.
    Returns a dict: seconds to the first output ("first_output") and to wait_for ("first_text"),
    in all ("total"), CPU seconds ("cpu"), peak RSS in KB ("rss_kb"), the exit code ("code")."""
    start = time.monotonic()
    pid, fd = pty.fork()
    if pid == 0:
        os.environ.update(env)
        os.execv(argv[0], argv)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))
    seen = b""
    first_output = first_text = None
    done = 0
    while True:
        ready, _, _ = select.select([fd], [], [], 0.01)
        if ready:
            try:
                data = os.read(fd, 65536)
            except OSError:
                data = b""
            if not data:
                break
            if first_output is None:
                first_output = time.monotonic() - start
            seen = (seen + data)[-65536:]
        if first_text is None and wait_for in seen:
            first_text = time.monotonic() - start
            # All at once, as typed ahead: the program takes them one by one, so the time in all
            # is its own, with no pause of the script's in it.
            os.write(fd, b"".join(keys))
        done, status, usage = os.wait4(pid, os.WNOHANG)
        if done == pid:
            break
    if done != pid:
        _, status, usage = os.wait4(pid, 0)
    total = time.monotonic() - start
    os.close(fd)
    return {"first_output": first_output, "first_text": first_text, "total": total,
            "cpu": usage.ru_utime + usage.ru_stime, "rss_kb": usage.ru_maxrss,
            "code": os.waitstatus_to_exitcode(status)}
