// The C library's locale of a velmora-render process, the same whatever the
// outputs: the environment's, except that characters are always UTF-8 (the
// ODBC driver manager converts names and texts between the program's UTF-16
// and a driver that takes narrow text, such as the SQLite driver, through
// the C library's character set; in the C locale that is ASCII, and a name
// such as "Maßnahmen" did not reach the database) and that numbers are
// read and written in the C form (a library reading "12.5" with strtod must
// not stop at the point because the user's locale writes a comma).
//
// How values are shown (decimal signs, dates, currency) is the engine's
// LocaleInfo, read from the environment or --locale, not this.
#pragma once

namespace velmora::render {

// Sets the process locale as described above. Called at the start and again
// after Qt's application object, which sets the environment's locale whole.
void SetProcessLocale();

}  // namespace velmora::render
