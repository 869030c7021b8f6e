#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# texweave stamps a document with its version and build date: a changes file holds the
# version texts, directives in the document switch between plain changes and marked
# references, and SOURCE_DATE_EPOCH makes the stamp the same on every rebuild.
set -euo pipefail
texweave="${KIT_BIN:?set KIT_BIN to the folder of the built programs}/texweave"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

cat > version.chg <<'CHANGES'
; The release that this document describes.
$DefineTextChange  "@VERSION@"  "2.4.1"     ;; replaced wherever it stands
$DefineTextChange  /PRODUCT/    /kitsuite/  ;; filled in as <$PRODUCT> while stopped
$DefineTextChange  "(c)"        "<$0xA9>"   ;; a character escape: the byte 0xA9
CHANGES

cat > guide.in <<'DOC'
$StopTextChanges
<$PRODUCT> user guide
Built <$Date?> at <$Time?>, stamp <$IpfTimeVersion?>; PRODUCT stays as written here.
<$Level=3>
Chapter <$Level?>: installing
<$Level+>
Chapter <$Level?>: first steps
$StartTextChanges
<$RemoveBlankLines>

Install PRODUCT @VERSION@, then run "texweave --help".

$DefineTextChange /--help/ /without arguments/
Run "texweave --help" to see its usage text.
<$KeepBlankLines>

(c) the PRODUCT authors.
DOC

# 2026-12-24 14:30 UTC, the moment of the release.
export SOURCE_DATE_EPOCH=1798122600
"$texweave" version.chg guide.in guide.txt '$StopTextChanges'
echo "--- guide.txt:"
cat -v guide.txt

# The same sources give the same bytes on every rebuild.
"$texweave" version.chg guide.in again.txt '$StopTextChanges' >/dev/null 2>&1
cmp guide.txt again.txt && echo "--- a rebuild made identical bytes"
