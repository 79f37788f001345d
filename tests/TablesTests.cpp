#include "LookUpTable/LookUpTable.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

// The cell's edges by their corners, first corner first, as the lattice numbering defines them,
// written here again so that the tables' own copy is checked against it.
static const int Edges[12][2] = {
    { 0, 1 }, { 1, 2 }, { 2, 3 }, { 3, 0 }, { 4, 5 }, { 5, 6 },
    { 6, 7 }, { 7, 4 }, { 0, 4 }, { 1, 5 }, { 2, 6 }, { 3, 7 },
};

TEST(EdgeCorners, EachEdgeRunsFromItsFirstCornerToItsSecond)
{
    for (int e = 0; e < 12; e++) {
        EXPECT_EQ(EdgeCorners[e][0], Edges[e][0]) << "edge " << e;
        EXPECT_EQ(EdgeCorners[e][1], Edges[e][1]) << "edge " << e;
    }
}

// The bound keeps a row without a -1 from running into the next one; it returns 16, which the row
// test rejects.
static int RowLength(int cubeIndex)
{
    int n = 0;
    while (n < 16 && TriTable[cubeIndex][n] != -1)
        n++;
    return n;
}

TEST(EdgeTable, EveryMaskFollowsFromTheCornersBelowTheLevel)
{
    for (int c = 0; c < 256; c++) {
        int expected = 0;
        for (int e = 0; e < 12; e++) {
            const bool firstBelow = c & (1 << Edges[e][0]);
            const bool secondBelow = c & (1 << Edges[e][1]);
            // An edge is cut when its ends lie on different sides. Case 1 has corner 0 alone, so
            // edges 0, 3 and 8 are cut: 1 + 8 + 256 = 0x109.
            if (firstBelow != secondBelow)
                expected |= 1 << e;
        }
        EXPECT_EQ(EdgeTable[c], expected) << "case " << c;
        // Complementing the case flips both ends of an edge, so the same edges are cut.
        EXPECT_EQ(EdgeTable[c], EdgeTable[255 - c]) << "case " << c;
    }
    EXPECT_EQ(EdgeTable[0], 0);
    EXPECT_EQ(EdgeTable[255], 0);
}

TEST(TriTable, RowsNameExactlyTheCutEdgesAndEndInMinusOne)
{
    for (int c = 0; c < 256; c++) {
        SCOPED_TRACE(c);
        const int length = RowLength(c);
        ASSERT_LT(length, 16) << "position 15 must be -1";
        EXPECT_EQ(length % 3, 0);
        for (int t = length; t < 16; t++)
            EXPECT_EQ(TriTable[c][t], -1);
        int named = 0;
        for (int t = 0; t < length; t++) {
            const int e = TriTable[c][t];
            ASSERT_GE(e, 0);
            ASSERT_LT(e, 12);
            EXPECT_TRUE(EdgeTable[c] & (1 << e)) << "edge " << e << " is not cut";
            named |= 1 << e;
        }
        // With the check in the loop this works both ways: no triangle uses an uncut edge, and no
        // cut edge is left out.
        EXPECT_EQ(named, EdgeTable[c]);
        for (int t = 0; t < length; t += 3) {
            const int* tri = &TriTable[c][t];
            EXPECT_TRUE(tri[0] != tri[1] && tri[1] != tri[2] && tri[0] != tri[2]);
        }
    }
}

// Whether edges a and b lie on one face of the cell, so that a side between their crossing
// points runs along that face.
static bool OnOneFace(int a, int b)
{
    static const int faces[6][4] = { { 0, 1, 2, 3 }, { 4, 5, 6, 7 }, { 0, 1, 5, 4 },
                                     { 1, 2, 6, 5 }, { 2, 3, 7, 6 }, { 3, 0, 4, 7 } };
    for (const auto& face : faces) {
        const std::set<int> corners(face, face + 4);
        if (corners.count(Edges[a][0]) && corners.count(Edges[a][1]) && corners.count(Edges[b][0]) &&
            corners.count(Edges[b][1]))
            return true;
    }
    return false;
}

TEST(TriTable, EachRowIsConsistentlyWound)
{
    for (int c = 0; c < 256; c++) {
        SCOPED_TRACE(c);
        std::map<std::pair<int, int>, int> sides;
        for (int t = 0; t < RowLength(c); t += 3)
            for (int s = 0; s < 3; s++)
                sides[{ TriTable[c][t + s], TriTable[c][t + (s + 1) % 3] }]++;
        for (const auto& side : sides) {
            // Once in each direction at most: two triangles that share a side go round it
            // opposite ways.
            EXPECT_EQ(side.second, 1) << "side " << side.first.first << "-" << side.first.second;
            // A side no other triangle of the row shares is on the cell's boundary, where the
            // neighbouring cell's surface meets it: it must run along a face, not through the cell.
            if (!sides.count({ side.first.second, side.first.first })) {
                EXPECT_TRUE(OnOneFace(side.first.first, side.first.second))
                    << "open side " << side.first.first << "-" << side.first.second << " crosses the cell";
            }
        }
    }
}

TEST(TriTable, TriangleCountsAndTellingRows)
{
    int total = 0;
    std::map<int, int> casesWith;
    for (int c = 0; c < 256; c++) {
        total += RowLength(c) / 3;
        casesWith[RowLength(c) / 3]++;
    }
    // The counts below agree with this: 16 + 2 * 50 + 3 * 80 + 4 * 76 + 5 * 32 = 820, over 256
    // cases.
    EXPECT_EQ(total, 820);
    EXPECT_EQ(casesWith, (std::map<int, int>{ { 0, 2 }, { 1, 16 }, { 2, 50 }, { 3, 80 }, { 4, 76 }, { 5, 32 } }));

    const std::map<int, std::vector<int>> telling = {
        { 0, {} },
        { 1, { 0, 8, 3 } },
        { 2, { 0, 1, 9 } },
        { 3, { 1, 8, 3, 9, 8, 1 } },
        { 7, { 2, 8, 3, 2, 10, 8, 10, 9, 8 } },
        { 16, { 4, 7, 8 } },
        { 128, { 7, 6, 11 } },
        { 254, { 0, 3, 8 } },
        { 255, {} },
    };
    for (const auto& row : telling)
        EXPECT_EQ(std::vector<int>(TriTable[row.first], TriTable[row.first] + RowLength(row.first)), row.second)
            << "case " << row.first;
    EXPECT_EQ(EdgeTable[1], 0x109);
    EXPECT_EQ(EdgeTable[7], 0x70c);
}
