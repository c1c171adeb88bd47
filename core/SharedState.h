#pragma once

#include "platform/basics/AnsiText.h"

// The switches several windows share, process-wide, owned by the window set: the pane routing the main
// window arms and the login window re-arms, and the choice of the manual update that turns the automatic
// check off.
struct SharedState {
    // Clicks in the category pane open in the content pane.
    bool LeftPaneRedirect = false;
    // Clicks in the header pane open in the content pane.
    bool TopPaneRedirect = false;
    // "1" once the update window was opened from the menu; never cleared.
    AnsiString ManualUpdateChosen;
    // While the user is told of a newer version: the upgrader is still to be started, also when the main
    // window is closed meanwhile.
    bool HandOverAnnounced = false;
};
