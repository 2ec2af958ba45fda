// The roles a screen reader announces for the toolkit's own widget classes.
#pragma once

namespace toolkit {

// The form is announced as a window and the surface as a picture, not as empty panes; the
// first call installs this for the whole program, later calls do nothing.
void installAccessibleRoles();

} // namespace toolkit
