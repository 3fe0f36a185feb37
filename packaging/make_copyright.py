#!/usr/bin/env python3
"""Writes the package's copyright file (machine-readable, the Debian copyright format 1.0).

    make_copyright.py SOURCES_LOCK PACKAGING_FOLDER > copyright

Every source data/sources.lock pins is named with its version, origin, copyright holders and
licence, from its paragraph in PACKAGING_FOLDER/data-sources.copyright. Fails (status 1, the
reason on standard error) when a source of the lock has no paragraph, a paragraph names a
source the lock does not pin, a paragraph's Pinned-License is not the lock's licence, or a
licence has no text in PACKAGING_FOLDER/licenses.
"""
import re
import sys
from pathlib import Path


def fail(message):
    sys.exit(f"make_copyright: {message}")


def read_lock(path):
    """The lock's sources in their order: name -> {kind, version, licence, files}."""
    sources = {}
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        fields = line.split()
        kind = fields[0]
        if kind == "npm" and len(fields) == 5:
            name, version, licence, file = fields[1], fields[2], fields[4], None
        elif kind == "deb" and len(fields) == 6:
            name, version, file, licence = fields[1], fields[2], fields[3], fields[5]
        else:
            fail(f"{path}:{number}: not a source line: {line}")
        source = sources.setdefault(name, {"kind": kind, "version": version,
                                           "licence": licence, "files": []})
        if (source["kind"], source["version"], source["licence"]) != (kind, version, licence):
            fail(f"{path}:{number}: {name} is pinned twice with different versions or licences")
        if file:
            source["files"].append(file)
    return sources


def read_paragraphs(path):
    """Paragraphs of 'Field: value' lines, continuation lines starting with a space."""
    paragraphs = []
    current = {}
    field = None
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if line.startswith("#"):
            continue
        if not line.strip():
            if current:
                paragraphs.append(current)
            current, field = {}, None
        elif line.startswith(" ") and field:
            current[field] += "\n" + line
        elif re.match(r"^[A-Za-z-]+:", line):
            field, value = line.split(":", 1)
            if field in current:
                fail(f"{path}:{number}: {field} twice in one paragraph")
            current[field] = value.strip()
        else:
            fail(f"{path}:{number}: not a field: {line}")
    if current:
        paragraphs.append(current)
    return paragraphs


def licence_names(expression):
    return [name for name in re.split(r"\s+(?:and|or)\s+", expression.strip()) if name]


def licence_paragraph(name, folder):
    text_file = folder / "licenses" / f"{name}.txt"
    if not text_file.is_file():
        fail(f"the licence {name} has no text {text_file}")
    lines = text_file.read_text(encoding="utf-8").rstrip("\n").splitlines()
    return f"License: {name}\n" + "\n".join(" " + line if line.strip() else " ." for line in lines)


def main():
    if len(sys.argv) != 3:
        fail("usage: make_copyright.py SOURCES_LOCK PACKAGING_FOLDER")
    lock = Path(sys.argv[1])
    folder = Path(sys.argv[2])
    sources = read_lock(lock)
    paragraphs = {}
    for paragraph in read_paragraphs(folder / "data-sources.copyright"):
        name = paragraph.get("Source-Name")
        missing = [field for field in ("Source-Name", "Pinned-License", "Origin", "Copyright",
                                       "License", "Gives") if field not in paragraph]
        if missing:
            fail(f"the paragraph of {name or '?'} lacks {', '.join(missing)}")
        paragraphs[name] = paragraph

    unpinned = sorted(set(paragraphs) - set(sources))
    if unpinned:
        fail(f"data-sources.copyright names sources {lock} does not pin: {', '.join(unpinned)}")
    copyright_lines, licences, descriptions = [], [], []
    for name, source in sources.items():
        paragraph = paragraphs.get(name)
        if paragraph is None:
            fail(f"{name} ({lock}) has no paragraph in data-sources.copyright: "
                 "name its copyright holders, licence and origin there")
        if paragraph["Pinned-License"] != source["licence"]:
            fail(f"{name}: {lock} pins the licence {source['licence']}, its paragraph in "
                 f"data-sources.copyright says {paragraph['Pinned-License']}: review it")
        copyright_lines += [line.strip() for line in paragraph["Copyright"].splitlines()]
        for licence in licence_names(paragraph["License"]):
            if licence not in licences:
                licences.append(licence)
        if source["kind"] == "npm":
            what = f"the npm package {name} {source['version']}"
        else:
            what = (f"the Debian 12 package {name} {source['version']}: "
                    + ", ".join(source["files"]))
        origin = " ".join(line.strip() for line in paragraph["Origin"].splitlines())
        gives = " ".join(line.strip() for line in paragraph["Gives"].splitlines())
        description = (f"{name} {source['version']}: {gives}. From {what}; upstream "
                       f"{origin}. Licence: {paragraph['License']}.")
        if "Comment" in paragraph:
            description += " " + " ".join(line.strip()
                                          for line in paragraph["Comment"].splitlines())
        descriptions.append(description)

    def folded(text):
        lines, line = [], ""
        for word in text.split():
            if line and len(line) + 1 + len(word) > 78:
                lines.append(line)
                line = " " + word
            else:
                line = (line + " " + word) if line else " " + word
        lines.append(line)
        return "\n".join(lines)

    template = (folder / "copyright.in").read_text(encoding="utf-8")
    text = (template
            .replace("@DATA_COPYRIGHT@", "\n".join(" " + line for line in copyright_lines))
            .replace("@DATA_LICENSE@", " and ".join(licences))
            .replace("@DATA_SOURCES@", "\n .\n".join(folded(d) for d in descriptions)))
    used = []
    for expression in re.findall(r"^License: (.*)$", text, re.MULTILINE):
        for licence in licence_names(expression):
            if licence not in used:
                used.append(licence)
    text = text.rstrip("\n") + "\n\n" + "\n\n".join(licence_paragraph(name, folder)
                                                      for name in used) + "\n"
    sys.stdout.write(text)


main()
