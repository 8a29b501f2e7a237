// GTiledFields.cpp -- a field's refusal, naming the file and the part of it.
#include "tools/import/tiled/GTiledFields.h"

#include "support/GToolError.h"

void GTiledFields::Fail(const std::string& what) const {
    throw GToolError(File, Context + ": " + what);
}
