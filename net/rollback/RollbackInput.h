// Rollback input: the game's input definition (labels bound to keycodes),
// each frame's local record packed from the devices, the per-player records
// that the backend hands back, and their struct view for scripts.
#pragma once

#include "runtime/code/RValue.h"

#include <cstdint>
#include <string>
#include <vector>

class ZqObjectBase;

struct InputDefinitionEntry
{
    std::string label;
    int32_t keycode;
};

// The bits a keycode takes in a record.
int32_t RollbackInput_Width(int32_t keycode);

// rollback_define_input: false (with the error reported) when refused, the
// definition unchanged.
bool RollbackInput_Define(ZqObjectBase* definition);
void RollbackInput_DefineMock(int32_t player, ZqObjectBase* definition);
// Installs the default definition when none is defined.
void RollbackInput_EnsureDefinition();
const std::vector<InputDefinitionEntry>& RollbackInput_Definition();
int32_t RollbackInput_Size();
void RollbackInput_AllocatePlayers(int32_t count);
int32_t RollbackInput_PlayerCount();

// The local record, packed from the devices.
const std::vector<uint8_t>& RollbackInput_Gather();
// The all-player record that the backend fills, and the previous frame's,
// which is part of the saved game state.
std::vector<uint8_t>& RollbackInput_AllCurrent();
std::vector<uint8_t>& RollbackInput_AllPrevious();
// Splits the all-player records into the players' current and previous
// records; the current all-player record becomes the previous one.
void RollbackInput_ShiftFrames();
// The struct of one player's input (an empty struct for a player out of
// range, with the error reported).
void RollbackInput_GetStruct(RValue* out, int32_t player, bool useMock);
// Drops the mock definitions and the per-player buffers; the definition
// stays.
void RollbackInput_Reset();
// Forgets the definition too (a new game).
void RollbackInput_Clear();
