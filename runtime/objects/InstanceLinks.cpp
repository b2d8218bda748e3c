/*
 * Keeps instances in circular lists closed by a sentinel head, so linking and unlinking need no
 * null checks. Appending unlinks first, which turns a second append into a move to the tail.
 */
#include "runtime/objects/InstanceLinks.h"

#include "runtime/objects/CInstance.h"

// Starts empty, with the head pointing at itself.
InstanceLinkList g_WithList = {{&g_WithList.head, &g_WithList.head, nullptr}};

void InstanceLink_Init(InstanceLink* link, CInstance* instance)
{
    link->next = link;
    link->prev = link;
    link->instance = instance;
}

void InstanceLinkList_Init(InstanceLinkList* list) { InstanceLink_Init(&list->head, nullptr); }

void InstanceLink_Unlink(InstanceLink* link)
{
    if (!InstanceLink_IsListed(link))
        return;
    link->prev->next = link->next;
    link->next->prev = link->prev;
    // Pointing at itself again makes a second unlink do nothing.
    link->next = link;
    link->prev = link;
}

void InstanceLink_Append(InstanceLinkList* list, InstanceLink* link)
{
    InstanceLink_Unlink(link);
    InstanceLink* tail = list->head.prev;
    link->prev = tail;
    link->next = &list->head;
    tail->next = link;
    list->head.prev = link;
}

void WithList_Append(CInstance* instance) { WithList_Reappend(instance); }

bool WithList_Reappend(CInstance* instance)
{
    InstanceLink* link = &instance->m_links[INSTANCE_LINK_WITH];
    // Read before the append, after which the link is listed in any case.
    const bool wasOn = InstanceLink_IsListed(link);
    InstanceLink_Append(&g_WithList, link);
    return wasOn;
}
