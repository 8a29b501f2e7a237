// GEntityCol.h -- a contact record: one entity's movement test touched another.
#ifndef WENDRAKE_ENTITY_GENTITYCOL_H
#define WENDRAKE_ENTITY_GENTITYCOL_H

#include <vector>

class GEntity;

// Filled by the movement tests, consumed by the application's contact pass.
struct GEntityCol {
    GEntity* Mover = nullptr;  ///< whose movement test found the touch
    GEntity* Other = nullptr;  ///< who was touched
};

// This frame's contacts, in the order they were found; non-owning pointers
// that live for one frame. Emptied by the contact pass.
extern std::vector<GEntityCol> theContacts;

#endif
