#pragma once

// The language of Pinelume's own texts and of Qt's (dialog buttons, --help's headings): the
// user's, as LC_ALL, LC_MESSAGES or LANG (and LANGUAGE) name it, read by Qt itself so that
// it works whether or not the C library has that locale. French where it is asked for;
// English, as in the code, for every other language. The labels and messages of the original
// program are French in every language.
namespace Translations {

// Installs the translators of the user's language into the application; call once the
// QCoreApplication exists and before any translated text is made.
void install();

} // namespace Translations
