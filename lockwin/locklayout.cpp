/*
 * Gives the encryption window's controls their designed places in twips and refits them when the
 * window's outer size changes. Each layout step builds on the sizes set by the steps before it.
 */
#include "lockwin/locklayout.h"

namespace zelvorin {
namespace {

// Stores a size unless it is negative; returns whether the layout goes on.
bool setSize(float &size, double value)
{
    if (value < 0)
        return false;
    size = float(value);
    return true;
}

} // namespace

LockPlaces lockDesignPlaces()
{
    return LockPlaces{
        .fraLock = {240, 240, 8055, 6015},
        .LabFileName = {240, 200, 6735, 255},
        .Rtb = {240, 360, 6495, 5055},
        .fraPassword = {240, 5400, 6495, 495},
        .txtPassword = {600, 120, 4215, 270},
        .Check = {4920, 120, 1215, 375},
        .fraCmds = {6840, 360, 1095, 5055},
    };
}

void layoutLock(double W, double H, LockPlaces &p)
{
    // The frame keeps its left margin on both sides plus 100 for the window border; W = 8635 gives
    // 8635 - 480 - 100 = 8055, the designed width.
    if (!setSize(p.fraLock.width, W - 2.0 * p.fraLock.left - 100))
        return;
    if (!setSize(p.fraLock.height, H - 2.0 * p.fraLock.top - 500))
        return;
    // The document leaves 1600 twips of the frame for the buttons; from 8055 it gets 6455.
    if (!setSize(p.Rtb.width, double(p.fraLock.width) - 1600))
        return;
    if (!setSize(p.Rtb.height, double(p.fraLock.height) - 1000))
        return;
    // Keeps the password row 100 twips above the frame's bottom edge, whatever the height.
    p.fraPassword.top = float(double(p.fraLock.height) - p.fraPassword.height - 100);
    if (!setSize(p.fraPassword.width, p.Rtb.width))
        return;
    if (!setSize(p.txtPassword.width, double(p.fraPassword.width) - 2200))
        return;
    p.Check.left = float(double(p.txtPassword.left) + p.txtPassword.width + 200);
    if (!setSize(p.LabFileName.width, p.Rtb.width))
        return;
    // Keeps the buttons 150 twips in from the frame's right edge; with a width of 8055 their left
    // edge is 6810.
    p.fraCmds.left = float(double(p.fraLock.width) - p.fraCmds.width - 150);
}

} // namespace zelvorin
