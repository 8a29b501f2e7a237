// GEntityCol.cpp -- the frame's list of contacts.
#include "entity/GEntityCol.h"

std::vector<GEntityCol> theContacts __attribute__((init_priority(1004)));
