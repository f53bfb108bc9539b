import { DesktopBridge } from '@/frame/desktopBridge'

/**
 * Test-only page: the desktop bridge on its own, for the operations no
 * screen calls. Built by the tests into e2e/.build, never into dist.
 */
declare global {
  interface Window {
    __bridge?: typeof DesktopBridge
  }
}

window.__bridge = DesktopBridge
