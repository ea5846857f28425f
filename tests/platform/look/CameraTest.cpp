/*
 * Checks the camera's projection in both directions and the choice of the main camera. World
 * points become screen points with pixels in x and y and the depth in z, and the way back is
 * tested through a ray and through a world point. The cameras are created as roots of the shared
 * scene, which is where Camera::Main finds them.
 */
#include "platform/look/Camera.h"

#include "support/FreshRunTest.h"
#include "platform/scene/Node.h"

#include <gtest/gtest.h>

namespace sp {
namespace {

class CameraTest : public FreshRunTest {
protected:
    Camera* MakeCamera(const char* name = "Camera") {
        Node* node = Scene::Get().CreateRoot(name);
        auto* camera = node->AddComponent<Camera>();
        // A fixed portrait size gives the 9:16 aspect that the expected pixels are worked out
        // from.
        camera->SetPixelSize(1080, 1920);
        return camera;
    }
};

TEST_F(CameraTest, ScreenPointsArePixelsFromTheBottomLeft) {
    Camera* camera = MakeCamera();
    camera->SetFieldOfView(60);
    // At depth 10 a 60 degree view is 2 x 10 x tan(30) high; the width follows the 9:16 aspect.
    const float halfHeight = 10 * std::tan(30 * 3.14159265f / 180);
    // About 5.77 x 9 / 16 = 3.25. Half of that lies halfway from the middle to the right edge: 540
    // + 270 = 810 pixels.
    const float halfWidth = halfHeight * 1080.0f / 1920.0f;
    struct Case {
        Vec3 world;
        Vec3 screen;
    } cases[] = {
        {{0, 0, 10}, {540, 960, 10}},
        {{halfWidth, halfHeight, 10}, {1080, 1920, 10}},
        {{-halfWidth, -halfHeight, 10}, {0, 0, 10}},
        {{halfWidth / 2, 0, 10}, {810, 960, 10}},  // left-handed: +x is to the right
    };
    for (const auto& c : cases) {
        const Vec3 screen = camera->WorldToScreenPoint(c.world);
        EXPECT_NEAR(screen.x, c.screen.x, 0.05f);
        EXPECT_NEAR(screen.y, c.screen.y, 0.05f);
        EXPECT_NEAR(screen.z, c.screen.z, 1e-4f);
    }
}

TEST_F(CameraTest, TheRayThroughAProjectedPointPassesThroughIt) {
    // The park camera of a phone screen.
    Camera* camera = MakeCamera();
    camera->GetNode()->SetPosition({30.6f, 53.04f, -71.61f});
    camera->GetNode()->SetEulerAngles({32.031f, -25.466f, 0});
    camera->SetFieldOfView(47);
    const Vec3 points[] = {{-17, 0, -90}, {-17, 19.5f, 12}, {0, 0, 0}, {25, -3, 40}};
    for (const Vec3& world : points) {
        const Vec3 screen = camera->WorldToScreenPoint(world);
        EXPECT_GT(screen.z, 0) << "in front of the camera";
        const Ray ray = camera->ScreenPointToRay(screen);
        EXPECT_NEAR(ray.direction.Length(), 1, 1e-5f);
        const Vec3 offset = world - ray.origin;
        EXPECT_GT(Vec3::Dot(offset, ray.direction), 0);
        // The direction has length 1, so the length of the cross product is the distance of the
        // point from the ray's line. The dot product above rules out a point that lies on the line
        // but behind the origin.
        EXPECT_NEAR(Vec3::Cross(offset, ray.direction).Length(), 0, 2e-3f);

        // The depth kept in screen.z is what makes the way back unique; x and y alone only give a
        // ray.
        const Vec3 back = camera->ScreenToWorldPoint(screen);
        EXPECT_NEAR(Vec3::Distance(back, world), 0, 2e-3f);
    }
}

TEST_F(CameraTest, AnOrthographicCameraProjectsWithoutPerspective) {
    Camera* camera = MakeCamera();
    camera->SetOrthographic(true);
    // The size is half the height of the view: 8.5 of 17 is half of the upper half, so y is 960 +
    // 480 = 1440 at depth 5 and at depth 50 alike.
    camera->SetOrthographicSize(17);
    const Vec3 nearPoint = camera->WorldToScreenPoint({0, 8.5f, 5});
    const Vec3 farPoint = camera->WorldToScreenPoint({0, 8.5f, 50});
    EXPECT_NEAR(nearPoint.y, 1440, 0.05f);
    EXPECT_NEAR(farPoint.y, 1440, 0.05f);
    const Ray ray = camera->ScreenPointToRay(nearPoint);
    EXPECT_NEAR(ray.origin.y, 8.5f, 1e-4f);
    EXPECT_EQ(ray.direction, Vec3::Forward());
}

TEST_F(CameraTest, MainIsTheMarkedActiveCameraElseTheFirstActiveOne) {
    Camera* ui = MakeCamera("UICamera");
    Camera* park = MakeCamera("ParkCamera");
    // Neither camera is marked yet, so the first one created wins. Later the mark on the second
    // counts only while its node is active.
    EXPECT_EQ(Camera::Main(), ui);
    park->SetMain(true);
    EXPECT_EQ(Camera::Main(), park);
    park->GetNode()->SetActive(false);
    EXPECT_EQ(Camera::Main(), ui);
    Scene::Get().Reset();
    EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace
}  // namespace sp
