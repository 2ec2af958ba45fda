// X atoms by name, one round trip each.
#include "toolkit/xatom.h"

#ifdef SORTBILD_HAVE_XCB
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace toolkit {

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name)
{
    // The length is sent as 16 bits and leaves out the terminating zero.
    const auto cookie
        = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    // A failed request gives a null reply; its error is dropped, and the caller sees only
    // XCB_ATOM_NONE.
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t { XCB_ATOM_NONE };
    std::free(reply);
    return atom;
}

} // namespace toolkit
#endif
