/*
 * Checks which box collider a ray or a screen point hits first and at what distance. The fixture's
 * camera stands at the origin and looks along +z, so the middle of its 1080 x 1920 screen is a ray
 * straight ahead. Box places colliders in the shared scene, where Raycast finds them without being
 * handed a list.
 */
#include "platform/look/Raycast.h"

#include "support/FreshRunTest.h"
#include "platform/look/BoxCollider.h"
#include "platform/look/Camera.h"
#include "platform/scene/Node.h"

#include <gtest/gtest.h>

namespace sp {
namespace {

class RaycastTest : public FreshRunTest {
protected:
    void SetUp() override {
        FreshRunTest::SetUp();
        camera = Scene::Get().CreateRoot("Camera")->AddComponent<Camera>();
        camera->SetPixelSize(1080, 1920);
    }
    BoxCollider* Box(const char* name, const Vec3& position, const Vec3& size) {
        Node* node = Scene::Get().CreateRoot(name);
        node->SetPosition(position);
        auto* box = node->AddComponent<BoxCollider>();
        box->SetSize(size);
        return box;
    }

    Camera* camera = nullptr;
    // The middle of the screen; the boxes placed on the z axis in front of the camera lie under
    // it.
    const Vec3 centre{540, 960, 0};
};

TEST_F(RaycastTest, TheNearestBoxThroughAScreenPointIsHit) {
    Box("Behind", {0, 0, -10}, {4, 4, 4});
    Box("Far", {0, 0, 20}, {4, 4, 4});
    // Created last, so the hit shows that distance decides and not the order of creation.
    BoxCollider* near = Box("QueueArea", {0, 0, 10}, {2, 2, 2});

    const auto hit = Raycast::FromScreen(*camera, centre);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->node, near->GetNode());
    EXPECT_EQ(hit->collider, near);
    // The box reaches from z 9 to 11. The distance runs from the near plane, where the screen ray
    // starts, and not from the camera itself.
    EXPECT_NEAR(hit->distance, 9 - camera->NearClipPlane(), 1e-4f);
    EXPECT_NEAR(hit->point.z, 9, 1e-4f);
    EXPECT_EQ(Raycast::HitName(*camera, centre), "QueueArea");

    near->GetNode()->SetActive(false);
    EXPECT_EQ(Raycast::HitName(*camera, centre), "Far");
    // The front of "Far" is at z 18, past the new far plane at 15. "QueueArea" is inactive and no
    // longer counts.
    camera->SetClipPlanes(0.3f, 15);
    EXPECT_EQ(Raycast::HitName(*camera, centre), "") << "beyond the far plane";
}

TEST_F(RaycastTest, AScreenPointBesideEveryBoxHitsNothing) {
    Box("SlideArea", {0, 0, 10}, {2, 2, 2});
    EXPECT_EQ(Raycast::HitName(*camera, {540, 960 + 200, 0}), "");
    EXPECT_EQ(Raycast::HitName(*camera, {20, 20, 0}), "");
    EXPECT_FALSE(Raycast::FromScreen(*camera, {1000, 960, 0}));
}

TEST_F(RaycastTest, TheBoxTurnsAndScalesWithItsNode) {
    struct Case {
        float yaw;
        float z;
        // The box is 6 long and 1 wide, centred at x 10. At yaw 0 its length runs along z from -3
        // to 3, so a ray at z 2.5 hits the side at x 9.5. At yaw 90 the length runs along x from 7
        // to 13: the ray at z 2.5 misses, and the one at z 0 hits at 7.
        float distance;  // < 0: miss
    } cases[] = {{0, 2.5f, 9.5f}, {90, 2.5f, -1}, {90, 0, 7}};
    BoxCollider* box = Box("ClickArea", {10, 0, 0}, {1, 1, 1});
    box->GetNode()->SetLocalScale({1, 1, 6});
    for (const auto& c : cases) {
        box->GetNode()->SetEulerAngles({0, c.yaw, 0});
        const auto hit = Raycast::Cast({Vec3{0, 0, c.z}, Vec3::Right()});
        if (c.distance < 0) {
            EXPECT_FALSE(hit) << c.yaw << " " << c.z;
        } else {
            ASSERT_TRUE(hit) << c.yaw << " " << c.z;
            EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
        }
    }
}

TEST_F(RaycastTest, ACentreOffsetMovesTheBoxInTheNodesSpace) {
    BoxCollider* box = Box("Offset", {0, 0, 10}, {2, 2, 2});
    box->GetNode()->SetLocalScale({2, 2, 2});
    box->SetCenter({0, 3, 0});
    EXPECT_EQ(Raycast::HitName(*camera, centre), "");
    const OrientedBox world = box->WorldBox();
    // The node's scale applies to the offset as well: 3 x 2 = 6 up. The box then spans y from 4 to
    // 8, so the ray through the middle of the screen passes beneath it.
    EXPECT_EQ(world.center, (Vec3{0, 6, 10}));
    EXPECT_EQ(world.halfExtents, (Vec3{2, 2, 2}));
    EXPECT_TRUE(Raycast::Cast({Vec3{0, 6, 0}, Vec3::Forward()}));
}

}  // namespace
}  // namespace sp
