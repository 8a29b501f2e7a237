// ImportMain.cpp -- wendrake-import's own main, compiled into the maker page as the function WendrakeImportMain: the page imports with the very program the desktop runs.
#define main WendrakeImportMain
#include "tools/import/main.cpp"
