// Intrusive doubly linked lists of instances (collision lists, the
// dirty-box list, the with-iteration list). A link not on a list points at
// itself. Each of an instance's links has one list of its own, so a link
// keeps no record of the list it is on.
#pragma once

class CInstance;

struct InstanceLinkList;

struct InstanceLink
{
    InstanceLink* next;
    InstanceLink* prev;
    CInstance* instance;
};

struct InstanceLinkList
{
    InstanceLink head; // sentinel
};

void InstanceLink_Init(InstanceLink* link, CInstance* instance);
void InstanceLinkList_Init(InstanceLinkList* list);
// Whether the link is on its list.
inline bool InstanceLink_IsListed(const InstanceLink* link)
{
    return link->next != link;
}
void InstanceLink_Unlink(InstanceLink* link);
void InstanceLink_Append(InstanceLinkList* list, InstanceLink* link);

// The global list that with-blocks iterate.
extern InstanceLinkList g_WithList;

// Moves the instance's with-link to the tail of the with-list.
void WithList_Append(CInstance* instance);
// The same; returns whether it was on the list before.
bool WithList_Reappend(CInstance* instance);
