// The kinds of line a node sends to people rather than to programs: announcements to everyone
// or to a group, and talk addressed to one user.
#pragma once

#include <string_view>

namespace node_lines {

// "To ALL de Q1ABC: ...", "To LOCAL de ...", "To Local de Q1ABC <1405Z> : ..." (any group word
// between "To" and "de", at the start of the line), and pyCluster's "ANNOUNCE/FULL ...".
bool IsAnnouncement(std::string_view line);

// Talk to `ownCallsign`: "Q1UXN de Q1ABC: hello" (with or without a time "<1405Z>" before the
// colon; the addressee and `ownCallsign` compared without their SSIDs, in either case), and
// pyCluster's "TALK Q1ABC-10: ...", which a node sends only to the one it is for. The node's
// prompt "Q1UXN de Q9NODE-15  1-Mar-2026 0333Z dxspider >" is no talk: it has no colon there.
bool IsTalkTo(std::string_view line, std::string_view ownCallsign);

}  // namespace node_lines
