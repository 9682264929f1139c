#!/usr/bin/env bash
# Refreshes the batch program's message template from the sources (every
# tr("...") text) and merges it into the English catalogue, which then shows
# new texts untranslated and changed ones as fuzzy for a person to finish.
#
#   bash po/update.sh
set -euo pipefail
cd "$(dirname "$0")/.."
find src -name '*.cpp' -o -name '*.h' | LC_ALL=C sort |
    xgettext --files-from=- --language=C++ --from-code=UTF-8 --keyword= --keyword=tr:1,1t --keyword=tr:1c,2,2t --keyword=give_text:3 --keyword=tr_noop \
        --add-comments=TRANSLATORS --package-name=mochila-experimentos --no-location \
        --sort-output --output=po/mochila-experimentos.pot
if [ -f po/en.po ]; then
    msgmerge --quiet --update --backup=none --no-location --sort-output po/en.po \
        po/mochila-experimentos.pot
else
    msginit --no-translator --locale=en --input=po/mochila-experimentos.pot --output=po/en.po
fi
msgfmt --check --statistics -o /dev/null po/en.po
