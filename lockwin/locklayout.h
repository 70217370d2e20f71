#pragma once

namespace zelvorin {

// A control's place in twips, relative to its frame or the window's client area.
struct TwipsRect {
    float left;
    float top;
    float width;
    float height;
};

// The places the encryption window's layout moves or resizes.
struct LockPlaces {
    TwipsRect fraLock;
    TwipsRect LabFileName;
    TwipsRect Rtb;
    TwipsRect fraPassword;
    TwipsRect txtPassword;
    TwipsRect Check;
    TwipsRect fraCmds;
};

// The places as the window is designed.
LockPlaces lockDesignPlaces();

// Fits the places to a window of outer size W x H twips, frame and title bar
// included: the frame and the document grow with the window, the password
// row stays under the document, the buttons keep to the right edge. Each step
// works from what the steps before it set; a step that would give a negative
// width or height ends the layout, keeping the steps already made.
void layoutLock(double W, double H, LockPlaces &places);

} // namespace zelvorin
