#!/usr/bin/env python3
"""check_man_examples.py DOC_DIR NAME=PROGRAM...: the examples of the built manual pages
work as printed. For each page NAME.1.gz in DOC_DIR (beside its scdoc source NAME.1.scd):
- every literal block shows, as man prints it, exactly what its source holds;
- a systemd unit passes systemd-analyze verify, a shell example bash -n, a JSON example
  parses, a cron line's command passes as a shell example;
- the options the examples give our programs are in those programs' --help;
- every option in a program's --help appears in its page.
Prints each fault and exits 1 when there was one."""

import difflib
import gzip
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile

OPTION = re.compile(r"(?<![\w-])--[a-z][a-z0-9-]*")
# minute hour day month weekday user command, on one line
CRON_LINE = re.compile(r"^([0-9*/,-]+[ \t]+){5}\w+[ \t]+(?P<command>[^\n]+)$")
OUTPUT_LINE = re.compile(r"^\d{6}  ")  # a line of the virtual printer's command log

faults = []


def fault(text):
    faults.append(text)
    print("FAIL: " + text)


def render(roff_text):
    """What man prints for roff_text, without the formatting."""
    with tempfile.NamedTemporaryFile("w", suffix=".1", delete=False) as page:
        page.write(roff_text)
    try:
        env = dict(os.environ, MANWIDTH="300", LC_ALL="C.UTF-8")
        env.pop("MAN_KEEP_FORMATTING", None)
        return subprocess.run(["man", "-l", page.name], env=env, capture_output=True,
                              text=True, check=True).stdout
    finally:
        os.unlink(page.name)


def source_blocks(scd_text):
    blocks, inside, lines = [], False, []
    for line in scd_text.splitlines():
        if line.startswith("```"):
            if inside:
                blocks.append("\n".join(lines))
            inside, lines = not inside, []
        elif inside:
            lines.append(line)
    return blocks


def rendered_blocks(roff_text):
    """Each literal block (.nf to .fi) of the page, as man prints it in the page's setting."""
    header = roff_text[:roff_text.index("\n.SH ")]
    marker = "POSBENCH-BLOCK-END"
    blocks = []
    for body in re.findall(r"^\.nf\n(.*?)^\.fi$", roff_text, re.S | re.M):
        text = render(f"{header}\n.SH EXAMPLE\n.nf\n{body}\n.fi\n.RE\n.P\n{marker}\n")
        lines = text.splitlines()
        start = next(i for i, line in enumerate(lines) if line.strip() == "EXAMPLE") + 1
        end = next(i for i, line in enumerate(lines) if marker in line)
        block = lines[start:end]
        while block and not block[-1].strip():
            block.pop()
        indent = min(len(line) - len(line.lstrip()) for line in block if line.strip())
        blocks.append("\n".join(line[indent:] for line in block))
    return blocks


def help_options(program, arguments):
    result = subprocess.run([program, *arguments], capture_output=True, text=True, timeout=10)
    return set(OPTION.findall(result.stdout + result.stderr))


def command_words(shell_text):
    """The words of each simple command, with leading variable settings, env and sudo taken off."""
    for line in shell_text.splitlines():
        for command in re.split(r"\s*(?:&&|\|\||[;&|])\s*", line):
            try:
                words = shlex.split(command, comments=True)
            except ValueError:
                continue
            while words and (re.match(r"^\w+=", words[0]) or words[0] in ("sudo", "env")):
                words.pop(0)
            if words:
                yield words


def check_shell(page, text, programs, options_of):
    result = subprocess.run(["bash", "-n"], input=text, capture_output=True, text=True)
    if result.returncode != 0:
        fault(f"{page}: bash -n refuses the example\n{text}\n{result.stderr}")
    for words in command_words(text):
        program = os.path.basename(words[0])
        if program not in programs:
            continue
        arguments = words[1:]
        known = options_of(program, arguments[:1] if arguments[:1] == ["check"] else [])
        for word in arguments:
            option = word.split("=", 1)[0]
            if option.startswith("--") and option not in known:
                fault(f"{page}: the example gives {program} {option}, which its --help lacks")


def check_units(page, units, programs):
    if not units:
        return
    with tempfile.TemporaryDirectory() as folder:
        paths = []
        for name, text in units.items():
            # The unit names the installed program; verify it with the one just built.
            for program, path in programs.items():
                text = text.replace(f"/usr/bin/{program} ", f"{path} ")
            paths.append(os.path.join(folder, name))
            with open(paths[-1], "w") as unit:
                unit.write(text + "\n")
        result = subprocess.run(["systemd-analyze", "verify", "--man=no", *paths],
                                capture_output=True, text=True, cwd=folder)
        report = (result.stdout + result.stderr).strip()
        if result.returncode != 0 or report:
            fault(f"{page}: systemd-analyze verify on {sorted(units)}:\n{report}")


def main():
    doc_dir = sys.argv[1]
    programs = {name: os.path.abspath(path) for name, path in
                (argument.split("=", 1) for argument in sys.argv[2:])}
    cache = {}

    def options_of(program, arguments):
        key = (program, *arguments)
        if key not in cache:
            cache[key] = help_options(programs[program], [*arguments, "--help"])
        return cache[key]


    for page in sorted(programs):
        with open(os.path.join(doc_dir, f"{page}.1.scd")) as scd:
            expected = source_blocks(scd.read())
        with gzip.open(os.path.join(doc_dir, f"{page}.1.gz"), "rt") as roff:
            roff_text = roff.read()
        shown = rendered_blocks(roff_text)
        if shown != expected:
            for want, got in zip(expected, shown):
                if want != got:
                    diff = difflib.unified_diff(want.splitlines(), got.splitlines(), "source",
                                                "man shows", lineterm="")
                    fault(f"{page}(1) shows a literal block otherwise:\n" + "\n".join(diff))
            if len(shown) != len(expected):
                fault(f"{page}(1) shows {len(shown)} literal blocks, its source has {len(expected)}")

        units = {}
        for block in shown:
            if re.search(r"^\[(Unit|Service|Timer)\]$", block, re.M):
                kind = "timer" if "[Timer]" in block else "service"
                units[f"posbench-check.{kind}"] = block
            elif block.lstrip().startswith(("[", "{")):
                try:
                    json.loads(block)
                except ValueError as error:
                    fault(f"{page}: the JSON example does not parse ({error})\n{block}")
            elif CRON_LINE.match(block):
                check_shell(page, CRON_LINE.match(block).group("command"), programs, options_of)
            elif not OUTPUT_LINE.match(block):
                check_shell(page, block, programs, options_of)
        check_units(page, units, programs)

        page_text = render(roff_text)
        page_options = set(OPTION.findall(page_text))
        helps = [[]] + ([["check"]] if page == "posbench-devices" else [])
        for arguments in helps:
            for option in sorted(options_of(page, arguments) - page_options):
                fault(f"{page}(1) leaves out {' '.join([page, *arguments])} {option}")

    print(f"{len(faults)} faults in the pages of {', '.join(sorted(programs))}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
