#include "runtime/objects/InstanceLinks.h"

#include "runtime/objects/CInstance.h"

InstanceLinkList g_WithList = {{&g_WithList.head, &g_WithList.head, nullptr, nullptr}};

void InstanceLink_Init(InstanceLink* link, CInstance* instance)
{
    link->next = link;
    link->prev = link;
    link->owner = nullptr;
    link->instance = instance;
}

void InstanceLinkList_Init(InstanceLinkList* list) { InstanceLink_Init(&list->head, nullptr); }

void InstanceLink_Unlink(InstanceLink* link)
{
    if (link->owner == nullptr)
        return;
    link->prev->next = link->next;
    link->next->prev = link->prev;
    link->next = link;
    link->prev = link;
    link->owner = nullptr;
}

void InstanceLink_Append(InstanceLinkList* list, InstanceLink* link)
{
    InstanceLink_Unlink(link);
    InstanceLink* tail = list->head.prev;
    link->prev = tail;
    link->next = &list->head;
    tail->next = link;
    list->head.prev = link;
    link->owner = list;
}

void WithList_Append(CInstance* instance) { WithList_Reappend(instance); }

bool WithList_Reappend(CInstance* instance)
{
    InstanceLink* link = &instance->m_links[INSTANCE_LINK_WITH];
    const bool wasOn = link->owner == &g_WithList;
    InstanceLink_Append(&g_WithList, link);
    return wasOn;
}
