#include "language/language.h"

#include <libintl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <string>

namespace {

const char* const text_domain = "mochila-experimentos";

bool has_catalogue(const std::string& dir) {
    struct stat found {};
    std::string file = dir + "/en/LC_MESSAGES/" + text_domain + ".mo";
    return stat(file.c_str(), &found) == 0;
}

// The folder that holds the catalogues of this program: next to it in the
// build tree, under its prefix once installed, else where the build
// installs them (a program of one's own linked with the library).
std::string catalogue_dir() {
    char path[4096];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length > 0) {
        std::string exe(path, static_cast<std::size_t>(length));
        std::string dir = exe.substr(0, exe.rfind('/'));
        for (const std::string& candidate : {dir + "/locale", dir + "/../share/locale"}) {
            if (has_catalogue(candidate)) {
                return candidate;
            }
        }
    }
    return MOCHILA_LOCALE_DIR;
}

}  // namespace

const char* tr(const char* text) {
    // gettext's key "" is the catalogue's header, not an empty text.
    return text[0] == '\0' ? text : dgettext(text_domain, text);
}

const char* tr(const char* context, const char* text) {
    // gettext's key for a text in a context: the context, EOT, the text.
    const std::string key = std::string(context) + '\004' + text;
    const char* found = dgettext(text_domain, key.c_str());
    return found == key.c_str() ? text : found;
}

void follow_user_language() {
    std::setlocale(LC_ALL, "");
    // Every number printed or read keeps its dot, whatever the language.
    std::setlocale(LC_NUMERIC, "C");
    std::string dir = catalogue_dir();
    bindtextdomain(text_domain, dir.c_str());
    bind_textdomain_codeset(text_domain, "UTF-8");
}
