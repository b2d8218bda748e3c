// A 2-D R-tree of rectangles with Guttman's insertion and quadratic split.
// Nodes come from a pool of fixed-size blocks and return to its free list,
// so inserts and removals allocate only when the tree outgrows its blocks.
// Rectangles are (min x, min y, max x, max y); touching edges overlap.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

template <typename T, typename Coord, typename Real, int MaxBranches, int MinBranches>
class RTree
{
public:
    struct Rect
    {
        Coord min[2];
        Coord max[2];
    };

    struct Node;

    // A leaf branch holds an entry, an inner one a child: one field serves
    // both, which keeps nodes small for the searches.
    struct Branch
    {
        Rect rect;
        union
        {
            Node* child;
            T data;
        };

        static Branch Entry(const Rect& rect, T data)
        {
            Branch b{rect, {}};
            b.data = data;
            return b;
        }
        static Branch Inner(const Rect& rect, Node* child)
        {
            Branch b{rect, {}};
            b.child = child;
            return b;
        }
    };

    struct Node
    {
        int32_t count;
        int32_t level; // 0 for a leaf
        Branch branches[MaxBranches];

        bool IsLeaf() const { return level == 0; }
    };

    // Returns false to stop the search.
    using Callback = bool (*)(T data, void* context);

    explicit RTree(int32_t blockNodes = 1024) : m_blockNodes(blockNodes)
    {
        m_root = TakeNode();
        m_root->level = 0;
    }
    virtual ~RTree() = default;
    RTree(const RTree&) = delete;
    RTree& operator=(const RTree&) = delete;

    void Insert(const Coord min[2], const Coord max[2], T data)
    {
        InsertRect(Branch::Entry(Rect{{min[0], min[1]}, {max[0], max[1]}}, data), 0);
    }

    // Removes the entry inserted under rect (the same rectangle); false when
    // it was not found there. Every branch above an entry covers its
    // rectangle, so only branches that contain rect are searched.
    bool Remove(const Rect& rect, T data) { return RemoveFrom(&rect, data); }

    // Removes the entry wherever it stands, searching every branch; false
    // when the tree holds none.
    bool RemoveAnywhere(T data) { return RemoveFrom(nullptr, data); }

    // The number of entries overlapping (min, max); the callback runs for
    // each, in depth-first branch order, until it returns false.
    int32_t Search(const Coord min[2], const Coord max[2], Callback callback, void* context) const
    {
        const Rect rect{{min[0], min[1]}, {max[0], max[1]}};
        int32_t found = 0;
        SearchRec(m_root, rect, callback, context, found);
        return found;
    }

    // Visits the entries of every node whose cover passes the test, for
    // queries by shapes other than rectangles. Test (const Rect&) -> bool,
    // visit (T) -> bool (false stops).
    template <typename NodeTest, typename Visit>
    bool Walk(NodeTest&& test, Visit&& visit) const
    {
        return WalkRec(m_root, test, visit);
    }

    Rect NodeCover(const Node* node) const
    {
        Rect cover = node->branches[0].rect;
        for (int32_t i = 1; i < node->count; ++i)
            cover = Combine(cover, node->branches[i].rect);
        return cover;
    }

    const Node* Root() const { return m_root; }

    static bool Overlap(const Rect& a, const Rect& b)
    {
        return !(a.min[0] > b.max[0] || b.min[0] > a.max[0] || a.min[1] > b.max[1] || b.min[1] > a.max[1]);
    }

private:
    static constexpr int32_t kSplitTotal = MaxBranches + 1;

    static bool Contains(const Rect& outer, const Rect& inner)
    {
        return outer.min[0] <= inner.min[0] && outer.min[1] <= inner.min[1] && inner.max[0] <= outer.max[0] &&
               inner.max[1] <= outer.max[1];
    }

    static Real Area(const Rect& r)
    {
        return static_cast<Real>(r.max[0] - r.min[0]) * static_cast<Real>(r.max[1] - r.min[1]);
    }

    static Rect Combine(const Rect& a, const Rect& b)
    {
        Rect r;
        for (int k = 0; k < 2; ++k)
        {
            r.min[k] = a.min[k] < b.min[k] ? a.min[k] : b.min[k];
            r.max[k] = a.max[k] > b.max[k] ? a.max[k] : b.max[k];
        }
        return r;
    }

    Node* TakeNode()
    {
        Node* node;
        if (m_freeList != nullptr)
        {
            node = m_freeList;
            std::memcpy(&m_freeList, node, sizeof(Node*));
        }
        else
        {
            if (m_blocks.empty() || m_usedInBlock == m_blockNodes)
            {
                m_blocks.push_back(std::make_unique<Node[]>(static_cast<size_t>(m_blockNodes)));
                m_usedInBlock = 0;
            }
            node = &m_blocks.back()[static_cast<size_t>(m_usedInBlock++)];
        }
        node->count = 0;
        node->level = -1;
        return node;
    }

    // The free list is linked through each returned node's first word.
    void FreeNode(Node* node)
    {
        std::memcpy(node, &m_freeList, sizeof(Node*));
        m_freeList = node;
    }

    void InsertRect(const Branch& branch, int32_t level)
    {
        Node* split = nullptr;
        if (!InsertRectRec(branch, m_root, &split, level))
            return;
        Node* root = TakeNode();
        root->level = m_root->level + 1;
        root->branches[0] = Branch::Inner(NodeCover(m_root), m_root);
        root->branches[1] = Branch::Inner(NodeCover(split), split);
        root->count = 2;
        m_root = root;
    }

    // True when node split; the new sibling goes to *split.
    bool InsertRectRec(const Branch& branch, Node* node, Node** split, int32_t level)
    {
        if (node->level > level)
        {
            const int32_t index = PickBranch(branch.rect, node);
            Branch& chosen = node->branches[index];
            Node* other = nullptr;
            if (!InsertRectRec(branch, chosen.child, &other, level))
            {
                chosen.rect = Combine(branch.rect, chosen.rect);
                return false;
            }
            chosen.rect = NodeCover(chosen.child);
            return AddBranch(Branch::Inner(NodeCover(other), other), node, split);
        }
        return AddBranch(branch, node, split);
    }

    // Least area increase, then smaller area, then the first.
    static int32_t PickBranch(const Rect& rect, const Node* node)
    {
        int32_t best = 0;
        Real bestIncrease = 0;
        Real bestArea = 0;
        for (int32_t i = 0; i < node->count; ++i)
        {
            const Rect& r = node->branches[i].rect;
            const Real area = Area(r);
            const Real increase = Area(Combine(rect, r)) - area;
            if (i == 0 || increase < bestIncrease || (increase == bestIncrease && area < bestArea))
            {
                best = i;
                bestIncrease = increase;
                bestArea = area;
            }
        }
        return best;
    }

    bool AddBranch(const Branch& branch, Node* node, Node** split)
    {
        if (node->count < MaxBranches)
        {
            node->branches[node->count++] = branch;
            return false;
        }
        SplitNode(node, branch, split);
        return true;
    }

    struct Partition
    {
        Branch branches[kSplitTotal];
        int32_t group[kSplitTotal];
        int32_t count[2];
        Rect cover[2];
        Real area[2];
    };

    static void Classify(Partition& p, int32_t index, int32_t group)
    {
        p.group[index] = group;
        p.cover[group] = p.count[group] == 0 ? p.branches[index].rect : Combine(p.branches[index].rect, p.cover[group]);
        p.area[group] = Area(p.cover[group]);
        ++p.count[group];
    }

    static void PickSeeds(Partition& p)
    {
        Real area[kSplitTotal];
        for (int32_t i = 0; i < kSplitTotal; ++i)
            area[i] = Area(p.branches[i].rect);
        int32_t seed0 = 0;
        int32_t seed1 = 1;
        bool first = true;
        Real worst = 0;
        for (int32_t i = 0; i < kSplitTotal - 1; ++i)
        {
            for (int32_t j = i + 1; j < kSplitTotal; ++j)
            {
                const Real waste = Area(Combine(p.branches[i].rect, p.branches[j].rect)) - area[i] - area[j];
                if (first || waste > worst)
                {
                    first = false;
                    worst = waste;
                    seed0 = i;
                    seed1 = j;
                }
            }
        }
        Classify(p, seed0, 0);
        Classify(p, seed1, 1);
    }

    static void ChooseGroups(Partition& p)
    {
        constexpr int32_t limit = kSplitTotal - MinBranches;
        while (p.count[0] + p.count[1] < kSplitTotal && p.count[0] < limit && p.count[1] < limit)
        {
            int32_t chosen = -1;
            int32_t chosenGroup = 0;
            Real biggest = 0;
            for (int32_t i = 0; i < kSplitTotal; ++i)
            {
                if (p.group[i] >= 0)
                    continue;
                const Rect& r = p.branches[i].rect;
                const Real growth0 = Area(Combine(r, p.cover[0])) - p.area[0];
                const Real growth1 = Area(Combine(r, p.cover[1])) - p.area[1];
                Real diff = growth1 - growth0;
                const int32_t group = diff >= 0 ? 0 : 1;
                if (diff < 0)
                    diff = -diff;
                if (chosen < 0 || diff > biggest || (diff == biggest && p.count[group] < p.count[chosenGroup]))
                {
                    chosen = i;
                    chosenGroup = group;
                    biggest = diff;
                }
            }
            Classify(p, chosen, chosenGroup);
        }
        if (p.count[0] + p.count[1] < kSplitTotal)
        {
            const int32_t rest = p.count[0] >= limit ? 1 : 0;
            for (int32_t i = 0; i < kSplitTotal; ++i)
            {
                if (p.group[i] < 0)
                    Classify(p, i, rest);
            }
        }
    }

    void SplitNode(Node* node, const Branch& extra, Node** split)
    {
        Partition p;
        for (int32_t i = 0; i < MaxBranches; ++i)
            p.branches[i] = node->branches[i];
        p.branches[MaxBranches] = extra;
        for (int32_t i = 0; i < kSplitTotal; ++i)
            p.group[i] = -1;
        p.count[0] = p.count[1] = 0;
        p.area[0] = p.area[1] = 0;
        PickSeeds(p);
        ChooseGroups(p);

        Node* sibling = TakeNode();
        sibling->level = node->level;
        node->count = 0;
        for (int32_t i = 0; i < kSplitTotal; ++i)
        {
            Node* target = p.group[i] == 0 ? node : sibling;
            target->branches[target->count++] = p.branches[i];
        }
        *split = sibling;
    }

    // A branch goes by moving the node's last branch into its place.
    static void DisconnectBranch(Node* node, int32_t index)
    {
        node->branches[index] = node->branches[node->count - 1];
        --node->count;
    }

    // Under rect when one is given, else anywhere; underfull nodes on the
    // way are taken out and their branches inserted again.
    bool RemoveFrom(const Rect* rect, T data)
    {
        m_reinsert.clear();
        if (!RemoveRec(rect, data, m_root))
            return false;
        while (!m_reinsert.empty()) {
            Node* node = m_reinsert.back();
            m_reinsert.pop_back();
            for (int32_t i = 0; i < node->count; ++i)
                InsertRect(node->branches[i], node->level);
            FreeNode(node);
        }
        if (!m_root->IsLeaf() && m_root->count == 1) {
            Node* old = m_root;
            m_root = old->branches[0].child;
            FreeNode(old);
        }
        return true;
    }

    // True when the entry was found (and disconnected) below node.
    bool RemoveRec(const Rect* rect, T data, Node* node)
    {
        if (node->IsLeaf())
        {
            for (int32_t i = 0; i < node->count; ++i)
            {
                if (node->branches[i].data == data)
                {
                    DisconnectBranch(node, i);
                    return true;
                }
            }
            return false;
        }
        for (int32_t i = 0; i < node->count; ++i)
        {
            Branch& b = node->branches[i];
            if ((rect != nullptr && !Contains(b.rect, *rect)) || !RemoveRec(rect, data, b.child))
                continue;
            if (b.child->count >= MinBranches)
                b.rect = NodeCover(b.child);
            else
            {
                m_reinsert.push_back(b.child);
                DisconnectBranch(node, i);
            }
            return true;
        }
        return false;
    }

    // False once the callback asked to stop.
    static bool SearchRec(const Node* node, const Rect& rect, Callback callback, void* context, int32_t& found)
    {
        for (int32_t i = 0; i < node->count; ++i)
        {
            const Branch& b = node->branches[i];
            if (!Overlap(rect, b.rect))
                continue;
            if (node->IsLeaf())
            {
                ++found;
                if (callback != nullptr && !callback(b.data, context))
                    return false;
            }
            else if (!SearchRec(b.child, rect, callback, context, found))
                return false;
        }
        return true;
    }

    template <typename NodeTest, typename Visit>
    static bool WalkRec(const Node* node, NodeTest& test, Visit& visit)
    {
        for (int32_t i = 0; i < node->count; ++i)
        {
            const Branch& b = node->branches[i];
            if (!test(b.rect))
                continue;
            if (node->IsLeaf() ? !visit(b.data) : !WalkRec(b.child, test, visit))
                return false;
        }
        return true;
    }

    int32_t m_blockNodes;
    std::vector<std::unique_ptr<Node[]>> m_blocks;
    int32_t m_usedInBlock = 0;
    Node* m_freeList = nullptr;
    Node* m_root = nullptr;
    std::vector<Node*> m_reinsert;
};
