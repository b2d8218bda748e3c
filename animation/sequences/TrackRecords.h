// The track records inside a sequence record: tags, embedded curves, child
// tracks and the keyframe block of the track's type.
#pragma once

class AssetRecordCursor;
class CSequenceBaseTrack;

// Reads the track record at the cursor (children and keys included) and
// returns the new track; null when the record is malformed (damage
// reported).
CSequenceBaseTrack* SequenceTrack_ReadRecord(AssetRecordCursor& cursor);
