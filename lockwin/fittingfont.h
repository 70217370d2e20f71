#pragma once

#include "ui/fittingfont.h"
