#pragma once
// The game's sprite table: resource path -> factory. Sizes in pixels (width x height).
//
//   skin/white/wP wR wN wB wQ wK, skin/black/bP ... bK   135 x 135  piece sprites
//   hint                        135 x 135   target dot (the hint mark's default sprite)
//   hint/possible_move          135 x 135   target dot
//   hint/piece_can_move         135 x 135   a dot in the corner of a piece that can move
//   hint/selected               135 x 135   the selected square
//   hint/can_eat                135 x 135   ring on a target square holding a piece
//   hint/last_move              130 x 130   last move's squares
//   hint/error                  135 x 135   red cross for an illegal tap
//   hint/check                  135 x 135   red glow under a king in check
//   hint/arrow_head              64 x 64    the hint arrow's head, white (tinted where drawn), pointing right
//   ui/board                   1080 x 1080  the 64 squares (135 each), a1 dark
//   ui/board_coords            1080 x 1080  the same with file letters and rank numbers
//   ui/board_frame             1152 x 1152  frame around the board (36 px each side, open in the middle)
//   ui/panel                    900 x 1100  popup window, with shadow
//   ui/panel_small              840 x 520   dialog, with shadow
//   ui/toast                    760 x 140   dark translucent pill
//   ui/button                   640 x 150   main button (gradient)
//   ui/button_small             300 x 120   secondary button
//   ui/button_round             150 x 150   round button behind an icon
//   ui/backdrop                  16 x 16    translucent black, stretched behind popups
//   ui/fader                     16 x 16    opaque black, stretched for fades
//   ui/white                     16 x 16    opaque white, for tinted rectangles
//   ui/avatar/white, ui/avatar/black   180 x 180   round player avatars (the king of that colour)
//   ui/avatar_ring              180 x 180   ring around the avatar of the player to move
//   ui/turn_indicator            64 x 64    glowing dot beside the player to move
//   ui/toggle/on, ui/toggle/off  90 x 90    check box
//   ui/check                     64 x 64    check mark
//   ui/slider/track, ui/slider/fill   600 x 24   slider background and filled part
//   ui/slider/knob               64 x 64
//   ui/loading                  120 x 120   loading indicator arc
//   ui/emblem                   400 x 400   crown emblem of the menu's loading screen
//   ui/icon/home undo settings sound sound_off music music_off arrow_left arrow_right close   96 x 96, white
//   skin/background/0 .. 2     1080 x 1920  backgrounds (also the board skins)
//   skin/X/0 .. 1, skin/O/0 .. 1   135 x 135   X and O piece skins
#include "platform/media/MediaTables.h"

namespace look {

const media::SpriteTable& gameSprites();

}  // namespace look
