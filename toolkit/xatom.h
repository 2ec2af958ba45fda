// X atoms by name, for the few window manager messages the toolkit sends or reads itself.
#pragma once

#ifdef SORTBILD_HAVE_XCB
#include <xcb/xcb.h>

namespace toolkit {

// The atom of that name, made if the server does not know it yet; XCB_ATOM_NONE on an error.
xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name);

} // namespace toolkit
#endif
