// Sequences in rooms: the elements that show them get the instances that
// play them when a room's layers are prepared, and let them go again.
// (The sequences a room record lists are placed by
// SequenceManager::AddRoomSequences.)
#pragma once

class CRoom;
struct CLayerSequenceElement;

// The element gets a new instance of its sequence, placed at the element's
// head position and speed, which runs its create event; false when none
// could be made.
bool Sequence_BindRoomElement(CRoom* room, CLayerSequenceElement* element);
// The element's instance runs its clean-up event and goes, with what it
// made; the room (null: none) no longer lists the element.
void Sequence_ReleaseRoomElement(CRoom* room, CLayerSequenceElement* element);
