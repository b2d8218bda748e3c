// Building a room's layers: from the layer records of its "ROOM" record, and
// as a copy of another room's layers; room-start preparation.
#pragma once

#include <cstdint>

class CRoom;
class ImageCursor;

// Reads the layer list at an image offset into the room; false on damage.
bool Room_ReadLayers(CRoom* room, ImageCursor& cursor, uint32_t listOffset);
// Replaces destination's layers with copies of source's, ids kept.
void Layer_CopyRoomLayers(CRoom* destination, const CRoom* source);
