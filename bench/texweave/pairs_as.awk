# SPDX-License-Identifier: MIT
# Pairs of texts, From, a tab and To on each line (as in pairs.tsv), written as
#   as=changes  a texweave changes file, one $DefineTextChange a pair;
#   as=sed      a sed script, one s///g command a pair, both texts escaped to stand for
#               themselves;
#   as=texts    the From texts alone, one a line, for the tools that search fixed strings.
#   awk -v as=sed -f bench/texweave/pairs_as.awk pairs.tsv > script.sed
function pattern(s) { gsub(/[][\\.*^$\/]/, "\\\\&", s); return s }
function replacement(s) { gsub(/[\\&\/]/, "\\\\&", s); return s }
BEGIN {
  FS = "\t"
  if (as != "changes" && as != "sed" && as != "texts") {
    print "pairs_as.awk: as=changes, as=sed or as=texts" > "/dev/stderr"
    exit 2
  }
}
as == "changes" { printf "$DefineTextChange \"%s\" \"%s\"\n", $1, $2 }
as == "sed" { printf "s/%s/%s/g\n", pattern($1), replacement($2) }
as == "texts" { print $1 }
