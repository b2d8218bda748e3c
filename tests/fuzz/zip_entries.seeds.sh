#!/usr/bin/env bash
# Writes a few small zip seeds into DIR with Python's zipfile: stored and
# deflated entries with folders, a hostile name and a link, and an empty
# archive.
set -euo pipefail
dir=${1:?usage: zip_entries.seeds.sh DIR}
mkdir -p "$dir"
python3 - "$dir" <<'PY'
import sys, zipfile
d = sys.argv[1]
with zipfile.ZipFile(d + "/plain.zip", "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("sub/", "")
    z.writestr("sub/a.txt", "alpha " * 40)
    z.writestr(zipfile.ZipInfo("b.bin"), bytes(range(64)), zipfile.ZIP_STORED)
with zipfile.ZipFile(d + "/hostile.zip", "w") as z:
    z.writestr("../x", "x")
    link = zipfile.ZipInfo("link")
    link.create_system = 3
    link.external_attr = 0o120777 << 16
    z.writestr(link, "target")
with zipfile.ZipFile(d + "/empty.zip", "w") as z:
    pass
PY
