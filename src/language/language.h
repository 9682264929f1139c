// The batch program's texts for people (help, messages, tables, the page) in
// the user's language. The Portuguese text is its own key, so that without a
// catalogue, or in the C locale, every text is exactly the Portuguese one.
// Machine-read files (the CSV, the IOH log) never go through tr().
#pragma once

// text in the language of LC_MESSAGES, or text itself. format_arg keeps the
// compiler checking a translated printf format against its arguments.
__attribute__((format_arg(1))) const char* tr(const char* text);

// tr() for a text that reads differently in another place: the same
// Portuguese word as a table's column and in a sentence, say.
__attribute__((format_arg(2))) const char* tr(const char* context, const char* text);

// Marks a text for the catalogue where it is defined, in code that both
// programs share: the batch looks it up with tr() where it shows it, the menu
// never does (and links nothing of gettext).
constexpr const char* tr_noop(const char* text) {
    return text;
}

// Makes tr() follow the environment (LC_ALL, LC_MESSAGES, LANG, LANGUAGE),
// with its catalogue found beside the running program: in the build tree
// (locale/ next to it) or in its install prefix (../share/locale). Numbers
// keep the C locale's dot. Called once at start, before any thread.
void follow_user_language();
