#pragma once
// The toolkit's theme, loaded once the entry page has been asked for.
//
// GTK parses its whole theme (some 40 ms) when it first styles a widget, and
// the window and the web view are styled as they are made, before the web
// view can ask for the entry page, the ask that launches the web process.
// Until then the toolkit has an empty theme of the shell's own; the theme the
// desktop names (or GTK's default) is loaded right after the ask, while the
// web process starts, and before the window is shown, so nothing is ever
// drawn with the empty one. A theme the user names in GTK_THEME is left as
// it is, and so is a toolkit already started.

namespace qivo::webkitgtk {

// Before the toolkit starts.
void start_with_empty_theme();

// Once the first widget is made (it loads the theme), before the web
// processes are launched: they inherit the environment.
void forget_empty_theme();

// After the entry page is asked for: the theme the toolkit would have loaded.
void load_desktop_theme();

}  // namespace qivo::webkitgtk
