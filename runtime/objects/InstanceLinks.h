// Intrusive doubly linked lists of instances (collision lists, the
// dirty-box list, the with-iteration list). A link not on a list points at
// itself and has no owner.
#pragma once

class CInstance;

struct InstanceLinkList;

struct InstanceLink
{
    InstanceLink* next;
    InstanceLink* prev;
    InstanceLinkList* owner;
    CInstance* instance;
};

struct InstanceLinkList
{
    InstanceLink head; // sentinel
};

void InstanceLink_Init(InstanceLink* link, CInstance* instance);
void InstanceLinkList_Init(InstanceLinkList* list);
void InstanceLink_Unlink(InstanceLink* link);
void InstanceLink_Append(InstanceLinkList* list, InstanceLink* link);

// The global list that with-blocks iterate.
extern InstanceLinkList g_WithList;

// Moves the instance's with-link to the tail of the with-list.
void WithList_Append(CInstance* instance);
// The same; returns whether it was on the list before.
bool WithList_Reappend(CInstance* instance);
