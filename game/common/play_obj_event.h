#pragma once
// The game's event key `PlayObj::Event`, shared by play objects, animation
// slots and particle presets; it is declared with the play object. Modules
// below the play object include this header and use only the key.

#include "game/objects/play_obj.h"
