# QIVO POS: `make run` sets up a fresh Debian machine, builds and opens the app;
# `make test` sets up, builds and runs every test (C++, unit, browser).

SHELL := /bin/bash
.DEFAULT_GOAL := run

FRONTEND   := Frontend
BUILD_DIR  := build
EXE        := $(BUILD_DIR)/qivo-pos
JOBS       := $(shell nproc 2>/dev/null || echo 2)
SUDO       := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

APT_PACKAGES := build-essential cmake pkg-config libwebkit2gtk-4.1-dev libbrotli-dev \
                nlohmann-json3-dev libgtest-dev googletest xvfb xauth chromium chromium-headless-shell \
                webp librsvg2-bin openbox python3 ca-certificates fonts-noto-color-emoji

# Sources of the interface: any change rebuilds Frontend/dist (and so the asset table).
FRONTEND_SRC := $(shell find $(FRONTEND) \( -path $(FRONTEND)/node_modules -o -path $(FRONTEND)/dist \) -prune -o -type f -print 2>/dev/null)

.PHONY: run test bench setup deps npm frontend shell checks typecheck lint unit-test cpp-test e2e-test clean

run: setup frontend shell
	./$(EXE)

test: setup frontend shell checks unit-test cpp-test e2e-test
	@echo "All tests passed."

# Every bench runs BENCH_RUNS times in a row; the last run ends with each
# figure of every run, its spread, and whether its target held in all of them.
BENCH_RUNS ?= 3
bench: setup frontend shell
	cmake --build $(BUILD_DIR) -j$(JOBS) --target qivo-shell-bench
	@figures=$$(mktemp); trap 'rm -f "$$figures"' EXIT; \
	export QIVO_BENCH_FIGURES="$$figures" QIVO_BENCH_RUNS=$(BENCH_RUNS); \
	for run in $$(seq 1 $(BENCH_RUNS)); do \
	  echo "=== bench run $$run of $(BENCH_RUNS) ==="; \
	  export QIVO_BENCH_RUN=$$run; \
	  if [ -x bench/shell/run.sh ]; then bench/shell/run.sh || exit 1; fi; \
	  (cd $(FRONTEND) && npm run --if-present bench) || exit 1; \
	done

setup: deps npm

# Installs only the Debian packages that are missing (needs root or sudo).
deps:
	@missing=""; for p in $(APT_PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi
	@command -v node >/dev/null || { echo "Node.js 20.19 or newer is required (not found)."; exit 1; }
	@node -e 'const [a,b]=process.versions.node.split(".").map(Number); if (a<20||(a===20&&b<19)) { console.error("Node.js 20.19 or newer is required, found "+process.versions.node); process.exit(1) }'

npm: $(FRONTEND)/node_modules/.package-lock.json

$(FRONTEND)/node_modules/.package-lock.json: $(FRONTEND)/package.json $(FRONTEND)/package-lock.json
	cd $(FRONTEND) && npm ci --no-audit --no-fund
	@touch $@

frontend: $(FRONTEND)/dist/index.html

$(FRONTEND)/dist/index.html: $(FRONTEND_SRC) $(FRONTEND)/node_modules/.package-lock.json
	cd $(FRONTEND) && npm run build

shell: $(FRONTEND)/dist/index.html
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_DIR) -j$(JOBS)

typecheck:
	cd $(FRONTEND) && npm run typecheck

# The type check and the lint are one single-threaded process each: side by
# side they take the time of the longer one. Each one's output follows it.
checks: npm
	@cd $(FRONTEND) || exit 1; out=$$(mktemp -d); trap 'rm -rf "$$out"' EXIT; \
	for check in typecheck lint; do \
	  (npm run -s $$check >"$$out/$$check" 2>&1; echo $$? >"$$out/$$check.rc") & \
	done; wait; failed=0; \
	for check in typecheck lint; do \
	  cat "$$out/$$check"; \
	  if [ "$$(cat "$$out/$$check.rc")" = 0 ]; then echo "$$check: passed"; else echo "$$check: FAILED"; failed=1; fi; \
	done; exit $$failed

# ESLint: the Vue and TypeScript rules, and the import boundaries between the interface's layers.
lint: npm
	cd $(FRONTEND) && npm run lint

unit-test:
	cd $(FRONTEND) && npx vitest run

cpp-test: shell
	ctest --test-dir $(BUILD_DIR) --output-on-failure

e2e-test: frontend
	cd $(FRONTEND) && npx vitest run -c vitest.e2e.config.ts

clean:
	rm -rf $(BUILD_DIR) $(FRONTEND)/dist
