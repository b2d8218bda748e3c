// The collision tree: one R-tree over the bounding boxes of the instances
// that can take part in collisions, with the dirty-box list (boxes to
// recompute and entries to refresh before the next query) and the
// collision-candidate list (instances the next collision pass queries).
// Moves only put an instance on the dirty list; the list is flushed before
// queries and before the collision pass.
#pragma once

#include "runtime/objects/InstanceLinks.h"
#include "world/objects/RTree.h"

#include <cstdint>

class CInstance;

using CollisionRTree = RTree<CInstance*, float, float, 6, 2>;

constexpr int32_t COLLISION_TREE_BLOCK_NODES = 1024;
// Gone for the tree: destroyed, deactivated, destroyed under rollback.
constexpr uint32_t INSTANCE_GONE_FOR_TREE = 0x100003;

// Null until first needed; replaced whole by Reset and Rebuild.
extern CollisionRTree* g_pCollisionTree;
// Set once a query asked about all instances: every object whose instances
// may enter the tree then counts as collision-queried.
extern bool g_CollisionQueryAllObjects;
// Instance flags that keep an instance out when the tree is rebuilt or
// filled for a query.
extern uint32_t g_CollisionTreeExcludeMask;
extern InstanceLinkList g_CollisionDirtyList;
extern InstanceLinkList g_CollisionCandidateList;

CollisionRTree* CollisionTree_Get();
// The instance's box with min and max sorted.
CollisionRTree::Rect CollisionTree_InstanceRect(const CInstance* instance);
// The instance may have a tree entry: its object allows the tree and it
// is collision-queried, has collision events or is solid.
bool Instance_IsCollisionRelevant(const CInstance* instance);

// Puts a collision-relevant instance on the dirty-box list.
void Instance_MarkCollisionDirty(CInstance* instance);
// Puts an instance whose object has collision events on the candidate list.
void Instance_AddToCandidates(CInstance* instance);
// Moves the instance's tree entry from where it was inserted to its current
// box.
void Instance_UpdateCollisionTreeEntry(CInstance* instance);
// Enters an instance that joined a room.
void CollisionTree_AddInstance(CInstance* instance);
// Inserts the instance under its current box, keeps that rectangle for the
// removal and flags it as in the tree.
void CollisionTree_InsertInstance(CInstance* instance);
// Takes the instance out of the tree and off the dirty and candidate lists.
void CollisionTree_RemoveInstance(CInstance* instance);
// Takes every instance off the collision-candidate list.
void CollisionTree_EmptyCandidates();
// Recomputes every dirty box and refreshes its entry.
void CollisionTree_FlushDirty();
// An empty tree and empty lists; in-tree flags are left as they are.
void CollisionTree_Reset();
// A new tree filled from the current room's active instances.
void CollisionTree_Rebuild(bool resetObjectFlags);
void CollisionTree_ExcludeRollbackInstances();
void CollisionTree_IncludeRollbackInstances();
