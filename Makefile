# Thin wrapper over the CMake presets.
PRESET ?= debug
JOBS ?= $(shell nproc)

.PHONY: all build test play release bench asan package clean

all: build

build:
	bash -c 'source scripts/deps.sh && sp_configure $(PRESET)'
	cmake --build --preset $(PRESET) -j$(JOBS)

test: build
	ctest --preset $(PRESET) -j$(JOBS)

play:
	scripts/play

release:
	$(MAKE) build PRESET=release

bench: release
	for b in build/release/bench/bench_*; do $$b; done

# The Debian package of a release build: build/release/splashpark_<version>_<arch>.deb.
package: release
	cmake --build --preset release --target package

asan:
	$(MAKE) test PRESET=asan

clean:
	rm -rf build
