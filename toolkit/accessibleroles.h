// The roles a screen reader announces for the toolkit's own widget classes.
#pragma once

namespace toolkit {

// The form reads as a window and the surface as a picture, not empty panes; installed once.
void installAccessibleRoles();

} // namespace toolkit
